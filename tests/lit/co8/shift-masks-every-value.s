; Masks between shifts and rotations of A, for every value of A: each
; pattern runs for A from 0 to 255 and sums its results into _s0, which
; the equivalence checker (sim.equiv.lit) compares before and after co8.
; The CHECK lines show where the rule applied and where the mask keeps
; bits that a rotation or a swap brought in, so that it stays.
; RUN: co8 %only_b4 %s | FileCheck --match-full-lines --strict-whitespace %s
	xref.b	_i
_shift_masks:
FL:
	clr	_i
	clr	_s0
L30:
	ld	a,_i
	rlc	a
	and	a,#1
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	and	a,#3
	sll	a
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	srl	a
	srl	a
	and	a,#7
	sll	a
	sll	a
	sll	a
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	swap	a
	and	a,#255
	sll	a
	add	a,_s0
	ld	_s0,a
	inc	_i
	jrne	L30
	ret
FL:
; CHECK-LABEL:_shift_masks:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:L30:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	rlc	a
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	srl	a
; CHECK-NEXT:	and	a,#6
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	sll	a
; CHECK-NEXT:	and	a,#56
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	swap	a
; CHECK-NEXT:	and	a,#255
; CHECK-NEXT:	sll	a
	xref	_s0
	end
