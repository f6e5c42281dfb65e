; Where messages point: a line of a macro expansion at the call, .sfile at
; the file and line it names until it is ended, and nothing after "end".
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck %s

bad:	macro
	dc.b	1
	dc.b	\1
	endm
; CHECK: :[[@LINE+1]]	value too large
	bad	300
	.sfile	"generated.c",100
	dc.b	1
; CHECK-NEXT: #error ca8 generated.c:102	value too large
	dc.b	300
	.sfile
; CHECK-NEXT: :[[@LINE+1]]	value too large
	dc.b	300
	end
	dc.b	300
