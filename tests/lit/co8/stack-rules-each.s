; Stack, transfer and pointer rules tried one or two at a time: where each
; applies and where its guard stops it. The equivalence check
; (sim.equiv.lit) runs every function here before and after co8 with all
; rules.
; RUN: co8 %only_rotations %s | FileCheck --check-prefix=R2 %s
; RUN: co8 %only_i0 %s | FileCheck --check-prefix=I0 %s
; RUN: co8 %only_i1 %s | FileCheck --check-prefix=I1 %s
; RUN: co8 %only_e1 %s | FileCheck --check-prefix=E1 %s
; RUN: co8 %only_e2 %s | FileCheck --check-prefix=E2 %s
; RUN: co8 %only_e3 %s | FileCheck --check-prefix=E3 %s
; RUN: co8 %only_p1 %s | FileCheck --check-prefix=P1 %s
; RUN: co8 %only_p2 %s | FileCheck --check-prefix=P2 %s
; RUN: co8 %only_p3 %s | FileCheck --check-prefix=P3 %s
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

; A word plus an unsigned byte made through a rotation of the word register
; (which keeps A) is a plain sum when A and the flags are dead after it;
; with A read after it, it stays.
_r2_byte_sum:
FL:
	ldw	x,_w0
	rrwa	x,a
	add	a,_b0
	jrnc	L320
	incw	x
L320:
	rlwa	x,a
	ldw	_w1,x
	ldw	y,#1000
	rrwa	y,a
	add	a,_b1
	jrnc	L321
	incw	y
L321:
	rlwa	y,a
	ldw	_w2,y
	ld	a,_b2
	ldw	x,_w2
	rrwa	x,a
	add	a,_b0
	jrnc	L322
	incw	x
L322:
	rlwa	x,a
	ldw	_w3,x
	ld	_b3,a
	ret
FL:
; R2-LABEL: _r2_byte_sum:
; R2-NEXT: clrw x
; R2-NEXT: ld a,_b0
; R2-NEXT: ld xl,a
; R2-NEXT: addw x,_w0
; R2-NEXT: ldw _w1,x
; R2-NEXT: clrw y
; R2-NEXT: ld a,_b1
; R2-NEXT: ld yl,a
; R2-NEXT: addw y,#1000
; R2-NEXT: ldw _w2,y
; R2-NEXT: ld a,_b2
; R2-NEXT: ldw x,_w2
; R2-NEXT: rrwa x,a
; R2-NEXT: add a,_b0
; R2-NEXT: jrnc L322
; R2-NEXT: incw x
; R2-NEXT: L322:
; R2-NEXT: rlwa x,a

; A memory-indirect operand goes through an index register (in the late
; phase): loaded before it when a second use of the pointer follows, or a
; later load of the pointer moves up, or the register already holds the
; pointer on the way in. A register that is live, or a pointer written on
; the way, keeps the operand as it is.
_i0_pointers:
FL:
	ld	a,[_p.w]
	inc	a
	ld	[_p.w],a
	ldw	x,_w0
	ld	a,_b0
	add	a,[_p.w]
	add	a,[_p.w]
	ld	_b1,a
	ldw	_w1,x
	ld	a,[_q.w]
	ld	_b0,a
	ldw	x,_q
	ldw	_w0,x
	ldw	y,_r
	ld	a,_b1
	ld	[_r.w],a
	ldw	_w2,y
	ret
FL:
; I0-LABEL: _i0_pointers:
; I0-NEXT: ldw x,_p
; I0-NEXT: ld a,(x)
; I0-NEXT: inc a
; I0-NEXT: ld (x),a
; I0-NEXT: ldw x,_w0
; I0-NEXT: ld a,_b0
; I0-NEXT: ldw y,_p
; I0-NEXT: add a,(y)
; I0-NEXT: add a,(y)
; I0-NEXT: ld _b1,a
; I0-NEXT: ldw _w1,x
; I0-NEXT: ldw x,_q
; I0-NEXT: ld a,(x)
; I0-NEXT: ld _b0,a
; I0-NEXT: ldw _w0,x
; I0-NEXT: ldw y,_r
; I0-NEXT: ld a,_b1
; I0-NEXT: ld (y),a
_i0_guards:
FL:
	ldw	x,_w0
	ldw	y,_w1
	ld	a,[_p.w]
	inc	a
	ld	[_p.w],a
	ldw	_w2,x
	ldw	_w3,y
	ldw	y,_r
	inc	_r+1
	ld	a,[_r.w]
	ld	_b2,a
	ldw	_w2,y
	ret
FL:
; I0-LABEL: _i0_guards:
; I0: ld a,[_p.w]
; I0-NEXT: inc a
; I0-NEXT: ld [_p.w],a
; I0: inc _r+1
; I0-NEXT: ld a,[_r.w]

; A short pointer just loaded into X or Y: the access through it takes
; the register (in the late phase). A write of the pointer between, or of
; the register, keeps it.
_i1_short:
FL:
	ldw	x,_s
	ld	a,[_s]
	ld	_b0,a
	ldw	y,_s
	ldw	_w0,y
	ld	a,[_s]
	ld	_b1,a
	ldw	x,_s
	inc	_s
	ld	a,[_s]
	ld	_b2,a
	ldw	_w1,x
	ret
FL:
; I1-LABEL: _i1_short:
; I1-NEXT: ldw x,_s
; I1-NEXT: ld a,(x)
; I1-NEXT: ld _b0,a
; I1-NEXT: ldw y,_s
; I1-NEXT: ldw _w0,y
; I1-NEXT: ld a,(y)
; I1: inc _s
; I1-NEXT: ld a,[_s]
; The load moves up to an access just before it when the way forward
; ends without one; a line between that uses the register keeps it.
_i1_back:
FL:
	ld	a,[_s]
	ld	_b0,a
	ldw	x,_s
	ldw	y,_w0
	inc	_s
	ldw	_w1,x
	ld	a,[_s]
	ldw	_w2,x
	ldw	x,_s
	inc	_s
	ldw	_w1,x
	ret
FL:
; I1-LABEL: _i1_back:
; I1-NEXT: ldw x,_s
; I1-NEXT: ld a,(x)
; I1-NEXT: ld _b0,a
; I1-NEXT: ldw y,_w0
; I1-NEXT: inc _s
; I1-NEXT: ldw _w1,x
; I1-NEXT: ld a,[_s]
; I1-NEXT: ldw _w2,x
; I1-NEXT: ldw x,_s

; "exg a,xl" then "rlwa x,a" with A dead: XH takes A, XL stays. A line
; between that reads A keeps both.
_e1_rotation:
FL:
	ld	a,_b0
	exg	a,xl
	mov	_b1,#2
	rlwa	x,a
	ldw	_w0,x
	ld	a,_b0
	exg	a,xl
	ld	_b1,a
	rlwa	x,a
	ldw	_w1,x
	ret
FL:
; E1-LABEL: _e1_rotation:
; E1-NEXT: ld a,_b0
; E1-NEXT: mov _b1,#2
; E1-NEXT: ld xh,a
; E1-NEXT: ldw _w0,x
; E1-NEXT: ld a,_b0
; E1-NEXT: exg a,xl
; E1-NEXT: ld _b1,a
; E1-NEXT: rlwa x,a

; A word loaded into X and exchanged at once is loaded into Y after the
; exchange (in the late phase), and the exchange of a dead X is a copy; a
; load through an index register stays.
_e2_load:
FL:
	ldw	x,_w0
	exgw	x,y
	ldw	_w1,x
	ldw	_w2,y
	ldw	x,(2,x)
	exgw	x,y
	ldw	_w1,x
	ldw	_w2,y
	ret
FL:
; E2-LABEL: _e2_load:
; E2-NEXT: ldw x,y
; E2-NEXT: ldw y,_w0
; E2-NEXT: ldw _w1,x
; E2-NEXT: ldw _w2,y
; E2-NEXT: ldw x,(2,x)
; E2-NEXT: exgw x,y

; exgw moves past a line that works on Y only, which then works on X; a
; name that looks like a register ("_y1") stays as it is.
_e3_names:
FL:
	ldw	y,_y1
	exgw	x,y
	ldw	_w0,x
	ldw	_w1,y
	ret
FL:
; E3-LABEL: _e3_names:
; E3-NEXT: exgw x,y
; E3-NEXT: ldw x,_y1

; A popped register stored at once: the store goes right after the push
; (with a copy between two word registers) and the push and pop go. A
; line between that writes the store's register keeps them.
_p1_store:
FL:
	push	a
	mov	_b1,#1
	pop	a
	ld	_b0,a
	ld	a,_b2
	pushw	x
	ldw	x,_w1
	ldw	_w2,x
	popw	y
	ldw	_w3,y
	ldw	x,_w1
	push	a
	ld	a,_b2
	pop	a
	ld	_b3,a
	ret
FL:
; P1-LABEL: _p1_store:
; P1-NEXT: ld _b0,a
; P1-NEXT: mov _b1,#1
; P1-NEXT: ld a,_b2
; P1-NEXT: ldw y,x
; P1-NEXT: ldw _w3,y
; P1-NEXT: ldw x,_w1
; P1-NEXT: ldw _w2,x
; P1-NEXT: ldw x,_w1
; P1-NEXT: push a
; P1-NEXT: ld a,_b2
; P1-NEXT: pop a

; A push and its pop around a loop that leaves the register alone go; a
; word pushed from X and popped into Y is a copy; a pushed byte that A
; has just stored is pushed from A.
_p2_pairs:
FL:
	pushw	x
	mov	_n,#3
L300:
	inc	_b0
	dec	_n
	jrne	L300
	popw	x
	ldw	_w0,x
	pushw	x
	ld	a,_b0
	ld	_b1,a
	popw	y
	ldw	_w0,y
	ldw	_w1,x
	ld	a,_b2
	ld	_b3,a
	push	_b3
	ld	a,_b0
	ld	_b1,a
	pop	a
	ld	_b4,a
	ret
FL:
; P2-LABEL: _p2_pairs:
; P2-NEXT: mov _n,#3
; P2-NEXT: L300:
; P2-NEXT: inc _b0
; P2-NEXT: dec _n
; P2-NEXT: jrne L300
; P2-NEXT: ldw _w0,x
; P2-NEXT: ld a,_b0
; P2-NEXT: ld _b1,a
; P2-NEXT: ldw y,x
; P2-NEXT: ldw _w0,y
; P2-NEXT: ldw _w1,x
; P2-NEXT: ld a,_b2
; P2-NEXT: ld _b3,a
; P2-NEXT: push a
; A word constant loaded only to be pushed is pushed byte by byte, low
; byte first, and so is A widened to a word; the register still read after
; the push, or the flags of the load still read, keep the load.
_p3_constants:
FL:
	ldw	x,#1234
	pushw	x
	ldw	x,#-2
	pushw	x
	ldw	y,#32768
	pushw	y
	ldw	x,#7
	pushw	x
	ldw	_w0,x
	ldw	x,#0
	pushw	x
	jrne	L310
	ld	a,#1
	ld	_b0,a
L310:
	ld	a,_b1
	clrw	x
	ld	xl,a
	pushw	x
	clrw	x
	pushw	x
	ld	a,_b2
	clrw	y
	ld	yl,a
	pushw	y
	ldw	_w1,y
	clrw	x
	addw	sp,#16
	ret
FL:
; P3-LABEL: _p3_constants:
; P3-NEXT: push #210
; P3-NEXT: push #4
; P3-NEXT: push #254
; P3-NEXT: push #255
; P3-NEXT: push #0
; P3-NEXT: push #128
; P3-NEXT: ldw x,#7
; P3-NEXT: pushw x
; P3-NEXT: ldw _w0,x
; P3-NEXT: ldw x,#0
; P3-NEXT: pushw x
; P3-NEXT: jrne L310
; P3: L310:
; P3-NEXT: ld a,_b1
; P3-NEXT: push a
; P3-NEXT: push #0
; P3-NEXT: clrw x
; P3-NEXT: pushw x
; P3-NEXT: ld a,_b2
; P3-NEXT: clrw y
; P3-NEXT: ld yl,a
; P3-NEXT: pushw y

	xref	_b0,_b1,_b2,_b3,_b4,_w0,_w1,_w2,_w3,_p,_q,_r,_y1
	xref.b	_s,_n
	end
