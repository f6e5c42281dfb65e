; The messages of the symbol directives.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s

; In the first pass:
; CHECK: :[[@LINE+1]]	missing label
	equ	1
; CHECK-NEXT: :[[@LINE+1]]	missing label
#define
; CHECK-NEXT: :[[@LINE+1]]	bad symbol name: a
a:	equ	1
; CHECK-NEXT: :[[@LINE+1]]	bad symbol name: x
	xref	x
; CHECK-NEXT: :[[@LINE+1]]	bad symbol name: 10$
	xdef	10$
; CHECK-NEXT: :[[@LINE+1]]	missing label
	xref	ok,
used:	equ	lt
; CHECK-NEXT: :[[@LINE+1]]	symbol lt multiply defined
lt:	lit	"1"
one:	equ	1
; CHECK-NEXT: :[[@LINE+1]]	symbol one multiply defined
one:	set	2
; The numbering after the first pass: names that stayed undefined.
; CHECK-NEXT: :[[@LINE+12]]	symbol s1 not defined
; CHECK-NEXT: :[[@LINE-8]]	symbol lt not defined
; Then the passes after it:
; CHECK-NEXT: :[[@LINE+1]]	recursive definition of symbol self
self:	equ	self
; CHECK-NEXT: :[[@LINE+1]]	invalid bit number
b1:	equ	$10:8
; CHECK-NEXT: :[[@LINE+1]]	invalid bit definition
b2:	equ	b3:1
b3:	equ	$10:1
rel:	dc.b	0
; CHECK-NEXT: :[[@LINE+1]]	relocatable expression not allowed
s1:	set	rel
; CHECK-NEXT: :[[@LINE+1]]	bad literal definition
lt2:	lit	1
; CHECK-NOT: error
