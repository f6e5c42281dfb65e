; The messages of conditional assembly.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s

; CHECK: :[[@LINE+1]]	bad else
	else
; CHECK-NEXT: :[[@LINE+1]]	bad endif
	endif
	if	1
	else
; CHECK-NEXT: :[[@LINE+1]]	bad else
	else
	endif
; CHECK-NEXT: :[[@LINE+1]]	missing string
	ifc	"a",b
	endif
; CHECK-NEXT: :[[@LINE+1]]	missing string
	ifdef
	endif
lab:	dc.b	0
; CHECK-NEXT: :[[@LINE+1]]	relocatable expression not allowed
	if	lab
	endif
; An if left open at the end is reported at the last line.
	if	1
; CHECK-NEXT: :[[@LINE+1]]	unclosed if
	dc.b	1
