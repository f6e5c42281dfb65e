; Macros: positional and named parameters, the argument count, expansion
; numbers, the size suffix, quoted arguments, local labels in expansions,
; nested calls, mexit, and a macro that redefines a directive yet reaches it
; through "\\".
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s

pair:	macro
	dc.b	\1,\2,\#
	endm
	pair	1,2
; CHECK:      0000: 01 02 02
; Expansion numbers count every expansion of the pass: this is the second.
mark:	macro
\@x:	dc.b	$11
	dc.w	\@x
	endm
	mark
	mark
; CHECK-SAME: 11 00 03 11 00 06
named:	macro	\first,\second
	dc.b	\second,\(first)
	endm
	named	5,6
; CHECK-SAME: 06 05
size:	macro
	dc.b	'\0'
	endm
	size.w
; CHECK-SAME: 77
; A quoted argument keeps its commas; a quoted string right after it is
; the next argument.
quoted:	macro
	dc.b	\#,\2
	dc.b	\1
	endm
	quoted	'7,8' "9"
; CHECK-SAME: 02 09 07 08
; Local labels of an expansion belong to the scope of the last label.
loop:	macro
10$:	dc.b	\1
	dc.b	10$-base
	endm
base:	loop	$21
; CHECK-NEXT: 0010: 21 00
; Calls inside expansions; mexit ends the macro at once.
outer:	macro
	pair	\1,\1
	if	\1 > 1
	mexit
	endif
	dc.b	$EE
	endm
	outer	1
	outer	3
; CHECK-SAME: 01 01 02 ee 03 03 02
; A macro named like a directive replaces it (from the first pass on, so
; in later passes also before its definition); "\\" reaches the directive.
fcc:	macro
	\\fcc	\1+1
	endm
	fcc	$40
; CHECK-SAME: 41
; All arguments at once.
all:	macro
	dc.b	\*
	endm
	all	$31,$32,$33
; CHECK-SAME: 31 32 33
; CHECK-NEXT: relocation 0x0004 word type 1 -> section 1 .text
; CHECK-NEXT: relocation 0x0007 word type 1 -> section 1 .text
