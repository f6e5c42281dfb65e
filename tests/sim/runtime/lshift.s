; Shifts of longs by A (an unsigned count, 0 to 255): c_lreg in place, or
; a long in memory. Counts of 32 or more shift every bit out: the result
; is 0, or the sign in every bit for the arithmetic right shift.
	include	"runtime.inc"
	xdef	c_llsh, c_lrsh, c_lursh, c_lglsh, c_lgrsh, c_lgursh
	xref	c_ltor, c_rtol

; The shifts first move whole bytes, straight to the case of the count's
; byte part (no loop), then shift bits only through the bytes that can
; still hold ones; four bytes by four bits or more move a nibble at once
; first.

; nibbles DIR,OP: a shift of c_lreg by A, 4 to 7, that moves four bits at
; once: each byte swapped, then each takes its own nibble that stays and
; its neighbour's that comes in (x ^ ((x ^ y) & mask) takes x's bits
; outside the mask and y's inside); the bits left over shift one at a
; time. DIR l or r; OP the right shift's srl or sra (which fills the top
; nibble with the sign).
nibbles:	macro
	sub	a,#4
	push	a
	swap	c_lreg
	swap	c_lreg+1
	swap	c_lreg+2
	swap	c_lreg+3
	ifc	"\1","l"
	nibble	c_lreg,c_lreg+1,$0f
	nibble	c_lreg+1,c_lreg+2,$0f
	nibble	c_lreg+2,c_lreg+3,$0f
	ld	a,c_lreg+3
	and	a,#$f0
	ld	c_lreg+3,a
	else
	nibble	c_lreg+3,c_lreg+2,$f0
	nibble	c_lreg+2,c_lreg+1,$f0
	nibble	c_lreg+1,c_lreg,$f0
	ld	a,c_lreg
	and	a,#$0f
	ifc	"\2","sra"
	btjf	c_lreg,#3,\@s
	or	a,#$f0
\@s:
	endif
	ld	c_lreg,a
	endif
	pop	a
	endm

; nibble TO,FROM,MASK: TO := TO with FROM's bits inside MASK.
nibble:	macro
	ld	a,\1
	xor	a,\2
	and	a,#\3
	xor	a,\1
	ld	\1,a
	endm

; rbits OP,N: the bit steps of a right shift by A (A not 0) of the N low
; bytes of c_lreg, OP (srl or sra) on the highest of them; then ret.
rbits:	macro
\@l:	\1	c_lreg+4-\2
	ifge	\2-4
	rrc	c_lreg+1
	endif
	ifge	\2-3
	rrc	c_lreg+2
	endif
	ifge	\2-2
	rrc	c_lreg+3
	endif
	dec	a
	jrne	\@l
	ret
	endm

	switch	.text

; c_llsh: c_lreg := c_lreg << A. Writes A.
c_llsh:
	cp	a,#8
	jrult	40$
	cp	a,#16
	jrult	30$
	cp	a,#24
	jrult	20$
	cp	a,#32
	jrult	10$
	clr	c_lreg			; 32 or more: all zero
	clr	c_lreg+1
	clr	c_lreg+2
	clr	c_lreg+3
	ret
10$:	mov	c_lreg,c_lreg+3		; 24 to 31
	clr	c_lreg+1
	clr	c_lreg+2
	clr	c_lreg+3
	sub	a,#24
	jreq	19$
11$:	sll	c_lreg
	dec	a
	jrne	11$
19$:	ret
20$:	mov	c_lreg,c_lreg+2		; 16 to 23
	mov	c_lreg+1,c_lreg+3
	clr	c_lreg+2
	clr	c_lreg+3
	sub	a,#16
	jreq	29$
21$:	sll	c_lreg+1
	rlc	c_lreg
	dec	a
	jrne	21$
29$:	ret
30$:	mov	c_lreg,c_lreg+1		; 8 to 15
	mov	c_lreg+1,c_lreg+2
	mov	c_lreg+2,c_lreg+3
	clr	c_lreg+3
	sub	a,#8
	jreq	39$
31$:	sll	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	dec	a
	jrne	31$
39$:	ret
40$:	cp	a,#4			; 0 to 7
	jrult	45$
	nibbles	l
45$:	tnz	a
	jreq	49$
41$:	sll	c_lreg+3
	rlc	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	dec	a
	jrne	41$
49$:	ret

; c_lursh: c_lreg := c_lreg >> A, unsigned. Writes A.
c_lursh:
	cp	a,#8
	jrult	40$
	cp	a,#16
	jrult	30$
	cp	a,#24
	jrult	20$
	cp	a,#32
	jrult	10$
	jp	c_llsh			; 32 or more: all zero
10$:	mov	c_lreg+3,c_lreg		; 24 to 31
	clr	c_lreg
	clr	c_lreg+1
	clr	c_lreg+2
	sub	a,#24
	jreq	19$
	rbits	srl,1
19$:	ret
20$:	mov	c_lreg+3,c_lreg+1	; 16 to 23
	mov	c_lreg+2,c_lreg
	clr	c_lreg
	clr	c_lreg+1
	sub	a,#16
	jreq	29$
	rbits	srl,2
29$:	ret
30$:	mov	c_lreg+3,c_lreg+2	; 8 to 15
	mov	c_lreg+2,c_lreg+1
	mov	c_lreg+1,c_lreg
	clr	c_lreg
	sub	a,#8
	jreq	39$
	rbits	srl,3
39$:	ret
40$:	cp	a,#4			; 0 to 7
	jrult	45$
	nibbles	r,srl
45$:	tnz	a
	jreq	49$
	rbits	srl,4
49$:	ret

; c_lrsh: c_lreg := c_lreg >> A, arithmetic (the sign comes in; counts of
; 32 or more shift as 31). Writes A.
c_lrsh:
	cp	a,#8
	jrult	40$
	push	a			; (1) the count
	cp	a,#16
	jrult	30$
	cp	a,#24
	jrult	20$
	ld	a,c_lreg		; 24 and more
	ld	c_lreg+3,a
	sll	a
	clr	a
	sbc	a,#0
	ld	c_lreg,a
	ld	c_lreg+1,a
	ld	c_lreg+2,a
	pop	a
	cp	a,#32
	jrult	10$
	ld	a,#31
10$:	sub	a,#24
	jreq	19$
	rbits	sra,1
19$:	ret
20$:	mov	c_lreg+3,c_lreg+1	; 16 to 23
	mov	c_lreg+2,c_lreg
	ld	a,c_lreg
	sll	a
	clr	a
	sbc	a,#0
	ld	c_lreg,a
	ld	c_lreg+1,a
	pop	a
	sub	a,#16
	jreq	29$
	rbits	sra,2
29$:	ret
30$:	mov	c_lreg+3,c_lreg+2	; 8 to 15
	mov	c_lreg+2,c_lreg+1
	mov	c_lreg+1,c_lreg
	ld	a,c_lreg
	sll	a
	clr	a
	sbc	a,#0
	ld	c_lreg,a
	pop	a
	sub	a,#8
	jreq	39$
	rbits	sra,3
39$:	ret
40$:	cp	a,#4			; 0 to 7
	jrult	45$
	nibbles	r,sra
45$:	tnz	a
	jreq	49$
	rbits	sra,4
49$:	ret

; c_lglsh, c_lgrsh, c_lgursh: [X] := [X] shifted by A in the same ways.
; Write A. Counts below 8 (the common ones) shift the bytes in place, a bit
; at a time; the others go through c_lreg, whose byte moves pay for the
; saving and restoring of c_lreg.
;
; inplace FIRST,NEXT,ROUTINE: the in-place loop, FIRST the shift of the
; byte the bits leave from (sll on the lowest, srl or sra on the highest),
; NEXT the rotation through the others in that order; counts of 8 or more
; go to ROUTINE on c_lreg.
inplace:	macro
	cp	a,#8
	jruge	\@m
	tnz	a
	jreq	\@r
	ifc	"\1","sll"
\@l:	sll	(3,x)
	rlc	(2,x)
	rlc	(1,x)
	rlc	(x)
	else
\@l:	\1	(x)
	rrc	(1,x)
	rrc	(2,x)
	rrc	(3,x)
	endif
	dec	a
	jrne	\@l
\@r:	ret
\@m:	memform	\2
	endm

c_lglsh:	inplace	sll,c_llsh
c_lgrsh:	inplace	sra,c_lrsh
c_lgursh:	inplace	srl,c_lursh

	farform	llsh
	farform	lrsh
	farform	lursh
	farform	lglsh
	farform	lgrsh
	farform	lgursh
	end
