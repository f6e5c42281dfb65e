; Long division and remainder, unsigned and signed (C rules: the quotient
; truncated toward zero, the remainder with the dividend's sign). A zero
; divisor gives undefined results; the most negative long divided by -1
; gives itself and the remainder 0.
	include	"runtime.inc"
	xdef	c_ldiv, c_lmod, c_ludv, c_lumd
	xref	c_lneg

; Pushes the long at X, the most significant byte last, so that it lies
; in memory order at (1,sp) to (4,sp); leaves N with its sign.
pushl:	macro
	ld	a,(3,x)
	push	a
	ld	a,(2,x)
	push	a
	ld	a,(1,x)
	push	a
	ld	a,(x)
	push	a
	endm

	switch	.text

; c_lumd: c_lreg := c_lreg % [X], unsigned. Writes A, X and Y.
c_lumd:
	call	divide
remainder:
	ldw	c_lreg,y
	ldw	c_lreg+2,x
	ret

; c_lmod: c_lreg := c_lreg % [X], signed. Writes A, X and Y.
c_lmod:
	call	signed
	jra	remainder

; c_ldiv: c_lreg := c_lreg / [X], signed; Y:X := the remainder. Writes A,
; X and Y.
c_ldiv:
signed:
	ld	a,c_lreg
	push	a			; (1) the remainder's sign
	xor	a,(x)
	push	a			; (1) the quotient's sign
	pushl				; the divisor's magnitude, on the stack
	jrpl	10$
	cpl	(1,sp)
	cpl	(2,sp)
	cpl	(3,sp)
	neg	(4,sp)
	jrne	10$
	inc	(3,sp)
	jrne	10$
	inc	(2,sp)
	jrne	10$
	inc	(1,sp)
10$:	tnz	c_lreg
	jrpl	20$
	call	c_lneg
20$:	ldw	x,sp
	incw	x
	call	divide
	addw	sp,#4
	tnz	(1,sp)
	jrpl	30$
	call	c_lneg
30$:	tnz	(2,sp)
	jrpl	40$
	cplw	y
	negw	x
	jrne	40$
	incw	y
40$:	addw	sp,#2
	ret

; c_ludv: c_lreg := c_lreg / [X], unsigned; Y:X := the remainder (Y the
; high word). Writes A, X and Y.
;
; The divisor goes to the stack, (1) to (4), most significant first. A
; divisor and dividend of 16 bits take divw, a divisor of 8 bits takes div
; byte by byte; any other runs the shift-and-subtract loop, started as far
; on as the divisor's size allows: the remainder keeps below the divisor
; for 16 steps with a divisor of 17 bits or more, for 8 with one of 9 to
; 16 bits. The remainder, in Y:X, never needs a 33rd bit: before a step it
; holds no more bits of the dividend than the steps so far have brought.
c_ludv:
divide:
	pushl
	ldw	x,(1,sp)
	jrne	wide
	ldw	x,c_lreg
	jrne	narrow
	ldw	x,c_lreg+2		; 16 by 16 bits
	ldw	y,(3,sp)
	divw	x,y
	ldw	c_lreg+2,x
	ldw	x,y
	clrw	y
	jra	done
narrow:	tnz	(3,sp)
	jrne	middle
	clrw	x			; by 8 bits: four steps of div
	ld	a,c_lreg
	call	10$
	ld	c_lreg,a
	ld	a,c_lreg+1
	call	10$
	ld	c_lreg+1,a
	ld	a,c_lreg+2
	call	10$
	ld	c_lreg+2,a
	ld	a,c_lreg+3
	call	10$
	ld	c_lreg+3,a
	ld	a,xh
	ld	xl,a
	clr	a
	ld	xh,a
	clrw	y
	jra	done
; A := (XH:A) / divisor, XH := the remainder.
10$:	ld	xl,a
	ld	a,(6,sp)
	div	x,a
	exg	a,xl
	push	a
	ld	a,xl
	ld	xh,a
	pop	a
	ret
; 9 to 16 bits: 8 steps done at once, and the remainder, below the
; divisor, fits X; a 17th bit that a step shifts out is above the divisor.
middle:	clrw	x
	ld	a,c_lreg
	ld	xl,a
	mov	c_lreg,c_lreg+1
	mov	c_lreg+1,c_lreg+2
	mov	c_lreg+2,c_lreg+3
	clr	c_lreg+3
	ld	a,#24
30$:	sll	c_lreg+3
	rlc	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	rlcw	x
	jrc	40$
	cpw	x,(3,sp)
	jrult	50$
40$:	subw	x,(3,sp)
	inc	c_lreg+3
50$:	dec	a
	jrne	30$
	clrw	y
	jra	done
wide:	ldw	x,c_lreg		; 17 bits or more: 16 steps at once
	ldw	y,c_lreg+2
	ldw	c_lreg,y
	clrw	y
	ldw	c_lreg+2,y
	ld	a,#16
step:	sll	c_lreg+3
	rlc	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	rlcw	x
	rlcw	y
	exgw	x,y
	cpw	x,(1,sp)
	exgw	x,y
	jrult	next
	jrugt	take
	cpw	x,(3,sp)
	jrult	next
take:	subw	x,(3,sp)
	jrnc	20$
	decw	y
20$:	subw	y,(1,sp)
	inc	c_lreg+3
next:	dec	a
	jrne	step
done:	addw	sp,#4
	ret

	farform	ldiv
	farform	lmod
	farform	ludv
	farform	lumd
	end
