; Passes repeat until no label moves: a forward reference sees the moved
; label in the final pass, and an error that a stale value causes after the
; move is not reported. Labels that never settle end the run.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: not ca8 -si -dNEVER -o %t.bad.o %s 2>&1 | FileCheck --check-prefix=NEVER %s

	dc.w	after
base:	ds.b	size
after:	dc.b	256+after-later
later:
size:	equ	3
; CHECK: 0000: 00 05 00 00 00 ff
	ifdef	NEVER
; The size flips between 1 and 2 from pass to pass.
flip:	ds.b	1+(flop-flip)%2
flop:
	endif
; NEVER: #error ca8 {{.*}}passes.s:0	branch relaxation does not converge
