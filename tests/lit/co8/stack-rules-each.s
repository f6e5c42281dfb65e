; Stack, transfer and pointer rules tried one or two at a time: where each
; applies and where its guard stops it. The equivalence check
; (sim.equiv.lit) runs every function here before and after co8 with all
; rules.
; RUN: co8 %only_rotations %s | FileCheck --check-prefix=R2 %s
	switch	.text

; "ld xl,a / rrwa x ... rlwa x" with A dead after: X keeps its high byte
; and takes A as its low byte. A read of X between keeps the rotations.
_r2_rotations:
FL:
	ld	a,_b0
	ld	xl,a
	rrwa	x,a
	ld	a,_b1
	rlwa	x,a
	ldw	_w0,x
	ld	a,_b0
	ld	xl,a
	rrwa	x,a
	ldw	_w1,x
	ld	a,_b1
	rlwa	x,a
	ldw	_w0,x
	ret
FL:
; R2-LABEL: _r2_rotations:
; R2-NEXT: ld a,_b0
; R2-NEXT: ld a,_b1
; R2-NEXT: ld xl,a
; R2-NEXT: ldw _w0,x
; R2-NEXT: ld a,_b0
; R2-NEXT: ld xl,a
; R2-NEXT: rrwa x,a
; R2-NEXT: ldw _w1,x
; R2-NEXT: ld a,_b1
; R2-NEXT: rlwa x,a
	xref	_b0,_b1,_b2,_b3,_w0,_w1,_w2
	end
