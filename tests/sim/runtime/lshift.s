; Shifts of longs by A (an unsigned count, 0 to 255): c_lreg in place, or
; a long in memory. Counts of 32 or more shift every bit out: the result
; is 0, or the sign in every bit for the arithmetic right shift.
	include	"runtime.inc"
	xdef	c_llsh, c_lrsh, c_lursh, c_lglsh, c_lgrsh, c_lgursh
	xref	c_ltor, c_rtol

; The bit steps of a right shift of c_lreg by A, A not 0; \1 shifts the
; top byte (sra or srl).
bits:	macro
\@l:	\1	c_lreg
	rrc	c_lreg+1
	rrc	c_lreg+2
	rrc	c_lreg+3
	dec	a
	jrne	\@l
	endm

	switch	.text

; c_llsh: c_lreg := c_lreg << A. Writes A.
c_llsh:
	cp	a,#32
	jrult	20$
10$:	clr	c_lreg
	clr	c_lreg+1
	clr	c_lreg+2
	clr	c_lreg+3
	ret
20$:	cp	a,#8			; whole bytes first
	jrult	40$
30$:	mov	c_lreg,c_lreg+1
	mov	c_lreg+1,c_lreg+2
	mov	c_lreg+2,c_lreg+3
	clr	c_lreg+3
	sub	a,#8
	cp	a,#8
	jruge	30$
40$:	tnz	a
	jreq	60$
50$:	sll	c_lreg+3
	rlc	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	dec	a
	jrne	50$
60$:	ret

; c_lursh: c_lreg := c_lreg >> A, unsigned. Writes A.
c_lursh:
	cp	a,#32
	jruge	10$
	cp	a,#8
	jrult	30$
20$:	mov	c_lreg+3,c_lreg+2
	mov	c_lreg+2,c_lreg+1
	mov	c_lreg+1,c_lreg
	clr	c_lreg
	sub	a,#8
	cp	a,#8
	jruge	20$
30$:	tnz	a
	jreq	50$
	bits	srl
50$:	ret
10$:	jra	c_llsh			; 32 or more: all zero

; c_lrsh: c_lreg := c_lreg >> A, arithmetic (the sign comes in). Writes A.
c_lrsh:
	cp	a,#32
	jrult	10$
	ld	a,#31			; as far as it makes a difference
10$:	cp	a,#8
	jrult	30$
	push	a
20$:	ld	a,c_lreg		; the sign byte comes in at the top
	sll	a
	mov	c_lreg+3,c_lreg+2
	mov	c_lreg+2,c_lreg+1
	mov	c_lreg+1,c_lreg
	ld	a,#0
	sbc	a,#0
	ld	c_lreg,a
	ld	a,(1,sp)
	sub	a,#8
	ld	(1,sp),a
	cp	a,#8
	jruge	20$
	pop	a
30$:	tnz	a
	jreq	50$
	bits	sra
50$:	ret

; c_lglsh, c_lgrsh, c_lgursh: [X] := [X] shifted by A in the same ways.
; Write A.
c_lglsh:	memform	c_llsh
c_lgrsh:	memform	c_lrsh
c_lgursh:	memform	c_lursh

	farform	llsh
	farform	lrsh
	farform	lursh
	farform	lglsh
	farform	lgrsh
	farform	lgursh
	end
