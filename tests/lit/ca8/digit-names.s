; A label that begins with a digit (and is no local label) is a bad symbol
; name, whatever follows it: a macro or section it would name is not made,
; a definition is skipped, and any other statement is assembled without it.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck --match-full-lines %s

; CHECK: {{.*}}:[[@LINE+1]]	bad symbol name: 1m
1m:	macro
	dc.b	300
	endm
; CHECK-NEXT: {{.*}}:[[@LINE+1]]	bad symbol name: 2s
2s:	section	.text
; CHECK-NEXT: {{.*}}:[[@LINE+1]]	bad symbol name: 3x
3x :	nop
; CHECK-NEXT: {{.*}}:[[@LINE+1]]	bad symbol name: 4e.w
4e.w:	equ	1
; The body of 1m was not assembled, and a local label is no such name.
1$:	dc.b	1
; CHECK-NOT: {{.}}
