; The listing directives are accepted in every pass and emit nothing; their
; operands are checked.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s
; RUN: not ca8 -l -c -ft -si -o %t.o %s 2>&1 | FileCheck %s

	title	"A title"
	subttl	'A subtitle'
	plen	60
	page
	nopage
	spc
	spc	2
	list
	nolist
	nol
	list
	clist	on
	dlist	OFF
	mlist	of
	tabs	8,16
	clist	off
lab:	dc.b	0
; CHECK: :[[@LINE+1]]	missing string
	title
; CHECK-NEXT: :[[@LINE+1]]	relocatable expression not allowed
	plen	lab
; CHECK-NEXT: :[[@LINE+1]]	bad comment delimiter
	mlist	maybe
; CHECK-NOT: error
