; A layout that never settles: when the jp shortens, the jra before f comes
; within reach, so it no longer leaves a jump for the jrne to reuse; the
; jrne then widens, g moves out of the jp's reach, and the jp grows again.
; The passes end with an error instead of going on for ever.
; RUN: not ca8 -o %t.o %s 2>&1 | FileCheck %s
; RUN: not test -e %t.o

	scross	off
f:	ds.b	3
	jp	g
	ds.b	121
	jra	f
	jrne	f
g:	nop
; CHECK: #error ca8 {{.*}}relax-never-settles.s:[[@LINE-1]]{{[[:space:]]}}branch relaxation does not converge
; CHECK-NOT: error
