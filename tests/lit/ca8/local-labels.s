; Local labels (digits and "$") belong to the scope between two ordinary
; labels; local and include open new scopes too. The labels of generated
; debug blocks ("." and a digit) open none.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: not ca8 -si -dTWICE -o %t.bad.o %s 2>&1 | FileCheck --check-prefix=TWICE %s

one:	dc.b	0
10$:	dc.b	10$-one
two:	dc.b	0
10$:	dc.b	10$-two
	local
10$:	dc.b	10$-two
.1x:	dc.b	10$-two
	ifdef	TWICE
; TWICE: :[[@LINE+1]]	symbol 10$ multiply defined
10$:	dc.b	0
	endif
; CHECK: 0000: 00 01 00 01 02 02
