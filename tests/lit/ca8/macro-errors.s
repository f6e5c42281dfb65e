; The messages of macros and repeat blocks.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s

; In the first pass:
; CHECK: :[[@LINE+1]]	bad symbol name: 1$
1$:	macro
	endm
twice:	macro
	endm
; CHECK-NEXT: :[[@LINE+1]]	symbol twice multiply defined
twice:	macro
	endm
; CHECK-NEXT: :[[@LINE+1]]	missing label
	macro
	endm
; A macro that calls itself without end stops at the nesting limit.
self:	macro
	self
	endm
; CHECK-NEXT: :[[@LINE+1]]	macro nesting too deep
	self

; Then:
two:	macro
	dc.b	\1,\2
	endm
; CHECK-NEXT: :[[@LINE+1]]	bad argument number
	two	1
byname:	macro	\one
	dc.b	\two
	endm
; CHECK-NEXT: :[[@LINE+1]]	unknown macro argument two
	byname	1
; CHECK-NEXT: :[[@LINE+1]]	missing argument name
noname:	macro	\
	endm
	repeat	1
; CHECK-NEXT: :[[@LINE+1]]	misplaced macro directive
inner:	macro
	endr
; CHECK-NEXT: :[[@LINE+1]]	no macro in expansion
	mexit
; CHECK-NEXT: :[[@LINE+1]]	no repeat in expansion
	rexit
; CHECK-NEXT: :[[@LINE+1]]	bad relocatable expression
	repeat	here
	endr
here:
opens:	macro
	if	1
	endm
closes:	macro
	endif
	endm
; An if left open by a macro is closed with it; closing one is not.
	opens
	dc.b	1
; CHECK-NEXT: :[[@LINE+2]]	bad if/endif balance
	if	1
	closes
	dc.b	2
many:	macro
	endm
; 63 commas are too many; 62 are not.
; CHECK-NEXT: :[[@LINE+1]]	too many arguments
	many	0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3
; CHECK-NOT: too many
	many	0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2
; An expanded line longer than an expansion line can hold.
long:	macro
	dc.b	\1
	endm
; CHECK-NEXT: :[[@LINE+1]]	line too long
	long	0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9+0+1+2+3+4+5+6+7+8+9
; A body left open swallows the rest of the source: an error, not silence.
open:	macro
	dc.b	1
; CHECK-NEXT: :[[@LINE+1]]	unclosed macro
	dc.b	2
