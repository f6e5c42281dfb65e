; Longs in c_lreg and in memory: loads and stores, add, subtract, logic,
; negation, compares, and the widening of ints. [X] is the long at X, most
; significant byte first. The routines that name memory as their result
; (the "g" forms) leave c_lreg as they found it.
	include	"runtime.inc"
	xdef	c_ltor, c_rtol
	xdef	c_ladd, c_lsub, c_land, c_lor, c_lxor
	xdef	c_lgadd, c_lgsub, c_lgand, c_lgor, c_lgxor
	xdef	c_lneg, c_lgneg, c_ladc, c_lsbc, c_lgadc, c_lgsbc
	xdef	c_lcmp, c_lzmp, c_lrzmp
	xdef	c_itol, c_uitol, c_itolx, c_itoly, c_uitolx, c_uitoly

	switch	.text

; c_ltor: c_lreg := [X]. Writes nothing else.
c_ltor:
	push	a
	ld	a,(x)
	ld	c_lreg,a
	ld	a,(1,x)
	ld	c_lreg+1,a
	ld	a,(2,x)
	ld	c_lreg+2,a
	ld	a,(3,x)
	ld	c_lreg+3,a
	pop	a
	ret

; c_rtol: [X] := c_lreg. Writes nothing else.
c_rtol:
	pushw	y
	ldw	y,c_lreg
	ldw	(x),y
	ldw	y,c_lreg+2
	ldw	(2,x),y
	popw	y
	ret

; c_lOP: c_lreg := c_lreg OP [X], for add, subtract, and, or, exclusive
; or. Write A.
lop:	macro
	ld	a,c_lreg+3
	\1	a,(3,x)
	ld	c_lreg+3,a
	ld	a,c_lreg+2
	\2	a,(2,x)
	ld	c_lreg+2,a
	ld	a,c_lreg+1
	\2	a,(1,x)
	ld	c_lreg+1,a
	ld	a,c_lreg
	\2	a,(x)
	ld	c_lreg,a
	ret
	endm

c_ladd:	lop	add,adc
c_lsub:	lop	sub,sbc
c_land:	lop	and,and
c_lor:	lop	or,or
c_lxor:	lop	xor,xor

; c_lgOP: [X] := [X] OP c_lreg, for the same operations. Write A.
lgop:	macro
	ld	a,(3,x)
	\1	a,c_lreg+3
	ld	(3,x),a
	ld	a,(2,x)
	\2	a,c_lreg+2
	ld	(2,x),a
	ld	a,(1,x)
	\2	a,c_lreg+1
	ld	(1,x),a
	ld	a,(x)
	\2	a,c_lreg
	ld	(x),a
	ret
	endm

c_lgadd:	lgop	add,adc
c_lgsub:	lgop	sub,sbc
c_lgand:	lgop	and,and
c_lgor:	lgop	or,or
c_lgxor:	lgop	xor,xor

; onlreg ROUTINE: the body of a routine on c_lreg made from one on [X]:
; it runs with X at c_lreg, and X comes back.
onlreg:	macro
	pushw	x
	ldw	x,#c_lreg
	call	\1
	popw	x
	ret
	endm

; c_lneg: c_lreg := -c_lreg. Writes nothing else.
c_lneg:	onlreg	c_lgneg

; c_ladc, c_lsbc: c_lreg := c_lreg plus or minus A, an unsigned char.
; Write A.
c_ladc:	onlreg	c_lgadc
c_lsbc:	onlreg	c_lgsbc

; c_lgneg: [X] := -[X], the complement plus 1. Writes nothing else.
c_lgneg:
	cpl	(x)
	cpl	(1,x)
	cpl	(2,x)
	neg	(3,x)
	jreq	carry			; a low byte of 0 carries on
	ret

; c_lgadc: [X] := [X] + A, A an unsigned char. Writes A.
c_lgadc:
	add	a,(3,x)
	ld	(3,x),a
	jrnc	done
carry:	inc	(2,x)
	jrne	done
	inc	(1,x)
	jrne	done
	inc	(x)
done:	ret

; c_lgsbc: [X] := [X] - A, A an unsigned char. Writes A.
c_lgsbc:
	push	a
	ld	a,(3,x)
	sub	a,(1,sp)
	ld	(3,x),a
	pop	a
	jrnc	10$
	ld	a,(2,x)
	sub	a,#1
	ld	(2,x),a
	jrnc	10$
	ld	a,(1,x)
	sub	a,#1
	ld	(1,x),a
	jrnc	10$
	dec	(x)
10$:	ret

; c_lcmp: the flags of c_lreg - [X] as a 32-bit subtraction would leave
; them: C the borrow (unsigned below), Z equal, N and V of the difference
; (signed below when they differ). Writes A.
;
; The subtraction runs from the low byte up; ld and the branches keep C
; and V. While the bytes so far are equal it goes on with a test after
; each byte, so that the last sbc's Z is the whole's; after a byte that
; differs, a top byte of 0 must not leave Z set.
c_lcmp:
	ld	a,c_lreg+3
	sub	a,(3,x)
	jrne	10$
	ld	a,c_lreg+2
	sbc	a,(2,x)
	jrne	20$
	ld	a,c_lreg+1
	sbc	a,(1,x)
	jrne	30$
	ld	a,c_lreg
	sbc	a,(x)
	ret
10$:	ld	a,c_lreg+2
	sbc	a,(2,x)
20$:	ld	a,c_lreg+1
	sbc	a,(1,x)
30$:	ld	a,c_lreg
	sbc	a,(x)
	jreq	40$
	ret
40$:	push	cc			; unequal: Z cleared, C and V kept
	pop	a
	and	a,#$fd
	push	a
	pop	cc
	ret

; c_lzmp: the flags of [X] - 0: Z zero, N the sign, C and V clear.
; Writes A.
c_lzmp:
	ld	a,(1,x)
	or	a,(2,x)
	or	a,(3,x)
	jreq	10$
	ld	a,#1
10$:	or	a,(x)			; bit 7 is the sign; zero only when all are
	rcf
	rvf
	ret

; c_lrzmp: the same for c_lreg. Writes A.
c_lrzmp:	onlreg	c_lzmp

; c_itol: c_lreg := XA, a signed int (high byte in XL, low byte in A).
; Writes A and X.
c_itol:
	ld	c_lreg+3,a
	ld	a,xl
	ld	c_lreg+2,a
	jra	extend

; c_itolx, c_itoly: c_lreg := X (Y), a signed int. Write X (Y).
c_itoly:
	exgw	x,y
	call	c_itolx
	exgw	x,y
	ret

c_itolx:
	ldw	c_lreg+2,x
extend:	clrw	x
	tnz	c_lreg+2
	jrpl	10$
	decw	x
10$:	ldw	c_lreg,x
	ret

; c_uitol: c_lreg := XA, an unsigned int. Writes nothing else.
c_uitol:
	ld	c_lreg+3,a
	push	a
	ld	a,xl
	ld	c_lreg+2,a
	pop	a
	clr	c_lreg
	clr	c_lreg+1
	ret

; c_uitolx, c_uitoly: c_lreg := X (Y), an unsigned int. Write nothing
; else.
c_uitolx:
	ldw	c_lreg+2,x
	clr	c_lreg
	clr	c_lreg+1
	ret

c_uitoly:
	ldw	c_lreg+2,y
	clr	c_lreg
	clr	c_lreg+1
	ret

	farform	ltor
	farform	rtol
	farform	ladd
	farform	lsub
	farform	land
	farform	lor
	farform	lxor
	farform	lgadd
	farform	lgsub
	farform	lgand
	farform	lgor
	farform	lgxor
	farform	lneg
	farform	lgneg
	farform	ladc
	farform	lsbc
	farform	lgadc
	farform	lgsbc
	farform	lcmp
	farform	lzmp
	farform	lrzmp
	farform	itol
	farform	uitol
	farform	itolx
	farform	itoly
	farform	uitolx
	farform	uitoly
	end
