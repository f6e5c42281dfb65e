; The encoder's messages for operands that fit no form or no range, one per
; line, with the line's number; no object is written.
; RUN: not ca8 -o %t.o %s 2>&1 | FileCheck --match-full-lines %s
; RUN: not test -e %t.o
; RUN: not ca8 -ge -o %t.o %s 2>&1 | FileCheck --check-prefix=GNU %s

	ld	a,#300
; CHECK: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad addressing mode
; GNU: operand-errors.s:[[@LINE-2]]:1: bad addressing mode
	push	x
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad addressing mode
	jra	(x)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad addressing mode
	ld	a,(3,sp).w
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad comment delimiter
	ld	a,([$12],sp)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad addressing mode
	ld	a,(3,a)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad index register
	ld	a,(3)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}syntax error
	ld	a,[ptr.b]
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad size extension
	ld	a,(256,sp)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}value too large
	ld	a,($10000,x)
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}value too large
	bset	$5000,#8
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}value too large
	bres	$5000,$3
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad addressing mode
	jrf	*+200
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}value too large
	jra	data
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad relocatable expression
; The first error of a line is the one reported.
	ld	a,(3,a)+#300
; CHECK-NEXT: #error ca8 {{.*}}operand-errors.s:[[@LINE-1]]{{[[:space:]]}}bad index register
; CHECK-NOT: error

	switch	.data
data:	dc.b	0
ptr:	dc.w	0
