; Conditional assembly: the if family, else and endif, nesting inside
; skipped code, and ifdef, which sees a symbol only from the line after its
; definition on. A name only tested by ifdef is never reported undefined.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -si -dEXTERNAL -o %t.d.o %s && objdump8 %t.d.o | FileCheck --check-prefix=DEF %s

	ifdef	later
	dc.b	$01
	else
	dc.b	$02
	endif
later:	equ	3
	ifdef	later
	dc.b	$03
	endif
	ifndef	never
	dc.b	$04
	endif
	ifdef	EXTERNAL
	dc.b	$EE
	endif
; Tests of a value; a nested if inside skipped code, with its own else,
; stays off.
	if	later-3
	dc.b	$10
	if	1
	dc.b	$11
	else
	dc.b	$12
	endif
	elsec
	ifeq	later-3
	dc.b	$20
	endc
	endc
	ifne	0
	dc.b	$30
	endif
	iflt	-1
	dc.b	$40
	endif
	ifle	0
	dc.b	$41
	endif
	ifgt	0
	dc.b	$42
	endif
	ifge	0
	dc.b	$43
	endif
; Strings.
	ifc	"ab","ab"
	dc.b	$50
	endif
	ifnc	'ab',"ab"
	dc.b	$51
	endif
	ifnc	"ab","abc"
	dc.b	$52
	endif
; The C-style names.
#if	1
	dc.b	$60
#else
	dc.b	$61
#endif
#ifndef	later
	dc.b	$62
#endif
; Anything goes inside skipped code.
	if	0
	unknown	stuff(
	dc.b	300
	endif

; CHECK: 0000: 02 03 04 20 40 41 43 50 52 60
; CHECK-NOT: symbol
; DEF: 0000: 02 03 04 ee 20
