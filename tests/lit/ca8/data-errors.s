; The messages of the data and location directives. With -m a byte item
; keeps its low byte without complaint and ds accepts a size of 0.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s
; RUN: not ca8 -m -si -o %t.o %s 2>&1 | FileCheck --check-prefix=OLD %s

start:	ds.b	$20
; CHECK: :[[@LINE+1]]	cannot move back current pc
	org	$10
; CHECK-NEXT: :[[@LINE+1]]	relocatable expression not allowed
	org	start
; CHECK-NEXT: :[[@LINE+1]]	value too large
	dc.b	300
; OLD-NOT: :[[@LINE-1]]
; CHECK-NEXT: :[[@LINE+1]]	illegal alignment
	align	0
; CHECK-NEXT: :[[@LINE+1]]	illegal fill value
	align	2,300
; CHECK-NEXT: :[[@LINE+1]]	illegal size
	ds.b	0
; OLD-NOT: :[[@LINE-1]]
; CHECK-NEXT: :[[@LINE+1]]	value too large
	dcb	-1,0
; CHECK-NEXT: :[[@LINE+1]]	bad relocatable expression
	dcb	2,start
; CHECK-NEXT: :[[@LINE+1]]	invalid base
	base	7
; CHECK-NEXT: :[[@LINE+1]]	missing save directive
	restore
; CHECK-NEXT: :[[@LINE+1]]	value too large
	ds.b	$1000000
; CHECK-NEXT: :[[@LINE+1]]	syntax error
	.info	1
; OLD: :[[@LINE+1]]	missing save directive
	restore
