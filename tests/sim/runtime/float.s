; IEEE single precision: add, subtract, multiply, divide, rounded to
; nearest even, with subnormals, infinities, NaNs and signed zeros. The
; first operand is c_lreg, the second the float at X; the result goes to
; c_lreg (the "g" forms: to the float at X, c_lreg kept). A NaN operand
; comes back as the result with its quiet bit set (the first one when both
; are NaNs); an invalid operation (inf - inf, 0 * inf, 0 / 0, inf / inf)
; gives the NaN 7FC00000.
;
; The routines work on a frame on the stack, Y at its first byte: two
; unpacked operands ("slots"), at 0 and at 7 from Y, each the sign (80 or
; 0), the biased exponent as a signed word (1 for a subnormal) and the
; mantissa as 4 bytes, most significant first, with the hidden bit at bit
; 23 (bit 7 of the slot's byte 4).
	include	"runtime.inc"
	xdef	c_fadd, c_fsub, c_fmul, c_fdiv
	xdef	c_fgadd, c_fgsub, c_fgmul, c_fgdiv
	xdef	rt_fround, rt_funpack, rt_fnan
	xref	c_ltor, c_rtol

SLOT:	equ	7
SIGN:	equ	0
EXP:	equ	1
MANT:	equ	3

; Results for the operand classes (0 finite and not zero, 1 zero, 2
; infinity, 3 NaN), a row for each class of the first operand:
COMPUTE:	equ	0
PROPAGATE:	equ	1			; a NaN operand, quieted
INVALID:	equ	2			; the NaN 7FC00000
INFINITY:	equ	3			; infinity with the product's sign
ZERO:	equ	4			; zero with the product's sign
FIRST:	equ	5			; the first operand
SECOND:	equ	6			; the second operand, with its slot's sign
ZEROS:	equ	7			; the sum of two zeros: -0 when both are
INFINITIES:	equ	8		; the sum of two infinities

	switch	.text

add_results:
	dc.b	COMPUTE,FIRST,SECOND,PROPAGATE
	dc.b	SECOND,ZEROS,SECOND,PROPAGATE
	dc.b	FIRST,FIRST,INFINITIES,PROPAGATE
	dc.b	PROPAGATE,PROPAGATE,PROPAGATE,PROPAGATE
mul_results:
	dc.b	COMPUTE,ZERO,INFINITY,PROPAGATE
	dc.b	ZERO,ZERO,INVALID,PROPAGATE
	dc.b	INFINITY,INVALID,INFINITY,PROPAGATE
	dc.b	PROPAGATE,PROPAGATE,PROPAGATE,PROPAGATE
div_results:
	dc.b	COMPUTE,INFINITY,ZERO,PROPAGATE
	dc.b	ZERO,INVALID,ZERO,PROPAGATE
	dc.b	INFINITY,INFINITY,INVALID,PROPAGATE
	dc.b	PROPAGATE,PROPAGATE,PROPAGATE,PROPAGATE

; operands TABLE,EXIT[,negated]: Y at the frame just allocated, both
; operands unpacked (with a third argument, the second one's sign
; flipped), and for special operands the result by TABLE made and EXIT
; reached.
operands:	macro
	ldw	y,sp
	incw	y
	call	unpack
	if	\# = 3
	push	a
	ld	a,(SLOT+SIGN,y)
	xor	a,#$80
	ld	(SLOT+SIGN,y),a
	pop	a
	endif
	pushw	x
	ldw	x,#\1
	call	results
	popw	x
	jreq	\@c
	call	special
	jra	\2
\@c:
	endm

; The first slot's mantissa := it \1 and \2 the second's, byte by byte
; from the least significant; A ends as the most significant byte.
mantissas:	macro
	ld	a,(MANT+3,y)
	\1	a,(SLOT+MANT+3,y)
	ld	(MANT+3,y),a
	ld	a,(MANT+2,y)
	\2	a,(SLOT+MANT+2,y)
	ld	(MANT+2,y),a
	ld	a,(MANT+1,y)
	\2	a,(SLOT+MANT+1,y)
	ld	(MANT+1,y),a
	ld	a,(MANT,y)
	\2	a,(SLOT+MANT,y)
	ld	(MANT,y),a
	endm

; c_fadd: c_lreg := c_lreg + [X]. c_fsub: c_lreg := c_lreg - [X]. Write A,
; X and Y.
c_fsub:
	sub	sp,#2*SLOT
	operands	add_results,add_done,negated
	jra	add
c_fadd:
	sub	sp,#2*SLOT
	operands	add_results,add_done
add:
; The operand of the larger magnitude to the first slot: the packed
; magnitudes order as unsigned numbers.
	ld	a,c_lreg+3
	sub	a,(3,x)
	ld	a,c_lreg+2
	sbc	a,(2,x)
	ld	a,c_lreg+1
	sbc	a,(1,x)
	ld	a,(x)
	and	a,#$7f
	push	a
	ld	a,c_lreg
	and	a,#$7f
	sbc	a,(1,sp)
	pop	a
	jrnc	30$
20$:	ldw	x,y
	ld	a,#SLOT
	push	a
25$:	ld	a,(x)
	push	a
	ld	a,(SLOT,x)
	ld	(x),a
	pop	a
	ld	(SLOT,x),a
	incw	x
	dec	(1,sp)
	jrne	25$
	pop	a
; Both mantissas to bits 30 to 7, the second aligned to the first with
; its bits shifted out kept as a sticky bit 0.
30$:	call	align
	pushw	y
	addw	y,#SLOT
	call	align
	ldw	x,(EXP+3,sp)
	subw	x,(SLOT+EXP+3,sp)
	ld	a,xl
	tnz	a			; the difference is 0 to 253
	jreq	40$
	call	rt_fshr
40$:	popw	y
	ld	a,(SIGN,y)
	xor	a,(SLOT+SIGN,y)
	jrmi	60$
	mantissas	add,adc		; same signs: the sum
	jra	70$
60$:	mantissas	sub,sbc		; different signs: the difference
	or	a,(MANT+1,y)
	or	a,(MANT+2,y)
	or	a,(MANT+3,y)
	jrne	70$
	clr	(SIGN,y)		; an exact zero is +0
70$:	ldw	x,(EXP+1,sp)		; the first exponent, plus 1 for bit 30
	incw	x
	call	rt_fround
add_done:
	addw	sp,#2*SLOT
	ret

; The mantissa of the slot at Y from bits 23-0 to bits 30-7.
align:
	call	byte_left
	srl	(MANT,y)
	rrc	(MANT+1,y)
	rrc	(MANT+2,y)
	rrc	(MANT+3,y)
	ret

; mac I,J: adds the product of mantissa bytes I and J (0 the least
; significant) into P at byte I + J, the carry on through P.
mac:	macro
	ld	a,(MANT+4-\1,sp)
	ld	xl,a
	ld	a,(SLOT+MANT+4-\2,sp)
	mul	x,a
	addw	x,(PRODUCT+5-\1-\2,sp)
	ldw	(PRODUCT+5-\1-\2,sp),x
	if	\1+\2 < 4
	jrnc	\@d
	inc	(PRODUCT+4-\1-\2,sp)
	if	\1+\2 < 3
	jrne	\@d
	inc	(PRODUCT+3-\1-\2,sp)
	if	\1+\2 < 2
	jrne	\@d
	inc	(PRODUCT+2-\1-\2,sp)
	if	\1+\2 < 1
	jrne	\@d
	inc	(PRODUCT+1-\1-\2,sp)
	endif
	endif
	endif
\@d:
	endif
	endm

; c_fmul: c_lreg := c_lreg * [X]. Writes A, X and Y.
; The 48-bit product of the two 24-bit mantissas is summed on the stack
; (P, 6 bytes, most significant first); its upper 32 bits, with the lower
; 16 as a sticky bit, go to rounding.
PRODUCT:	equ	2*SLOT
c_fmul:
	sub	sp,#2*SLOT+6
	operands	mul_results,90$
	call	normalize
	call	product_sign
	ldw	x,(EXP+1,sp)		; the exponent: ea + eb - 126
	addw	x,(SLOT+EXP+1,sp)
	subw	x,#126
	ldw	(SLOT+EXP+1,sp),x
	clrw	x
	ldw	(PRODUCT+1,sp),x
	ldw	(PRODUCT+3,sp),x
	ldw	(PRODUCT+5,sp),x
	mac	0,0
	mac	0,1
	mac	1,0
	mac	0,2
	mac	1,1
	mac	2,0
	mac	1,2
	mac	2,1
	mac	2,2
	ldw	x,(PRODUCT+1,sp)
	ldw	(MANT+1,sp),x
	ldw	x,(PRODUCT+3,sp)
	ldw	(MANT+3,sp),x
	ld	a,(PRODUCT+5,sp)
	or	a,(PRODUCT+6,sp)
	jreq	20$
	ld	a,(MANT+4,sp)
	or	a,#1
	ld	(MANT+4,sp),a
20$:	ldw	x,(SLOT+EXP+1,sp)
	call	rt_fround
90$:	addw	sp,#2*SLOT+6
	ret

; c_fdiv: c_lreg := c_lreg / [X]. Writes A, X and Y.
; 27 steps of restoring division give floor(ma * 2^26 / mb), 26 or 27
; bits, in c_lreg (cleared first): the 24 of the result, the rounding bit,
; and a bit 0 for the sticky bit that the remainder decides. The remainder (below 2^25)
; runs in Y:X, the divisor lies in the second slot.
c_fdiv:
	sub	sp,#2*SLOT
	operands	div_results,90$
	call	normalize
	call	product_sign
	ldw	x,(EXP+1,sp)		; the exponent: ea - eb + 132 (the
	subw	x,(SLOT+EXP+1,sp)	; quotient's 1 is at bit 26 or 25)
	addw	x,#132
	ldw	(SLOT+EXP+1,sp),x
	clrw	x
	ldw	c_lreg,x
	ldw	c_lreg+2,x
	ldw	x,(MANT+3,sp)
	ldw	y,(MANT+1,sp)
	ld	a,#27
20$:	exgw	x,y
	cpw	x,(SLOT+MANT+1,sp)
	exgw	x,y
	jrult	40$
	jrugt	30$
	cpw	x,(SLOT+MANT+3,sp)
	jrult	40$
30$:	subw	x,(SLOT+MANT+3,sp)
	jrnc	35$
	decw	y
35$:	subw	y,(SLOT+MANT+1,sp)
	scf
	jra	50$
40$:	rcf
50$:	rlc	c_lreg+3
	rlc	c_lreg+2
	rlc	c_lreg+1
	rlc	c_lreg
	sllw	x
	rlcw	y
	dec	a
	jrne	20$
	tnzw	x
	jrne	60$
	tnzw	y
	jreq	70$
60$:	bset	c_lreg+3,#0		; the sticky bit
70$:	ldw	x,c_lreg
	ldw	(MANT+1,sp),x
	ldw	x,c_lreg+2
	ldw	(MANT+3,sp),x
	ldw	y,sp
	incw	y
	ldw	x,(SLOT+EXP+1,sp)
	call	rt_fround
90$:	addw	sp,#2*SLOT
	ret

; c_fgadd, c_fgsub, c_fgmul, c_fgdiv: [X] := [X] OP c_lreg. Write A, X
; and Y; c_lreg is kept.
c_fgadd:	memform	c_fadd
c_fgsub:	memform	c_fsub
c_fgmul:	memform	c_fmul
c_fgdiv:	memform	c_fdiv

; Unpacks c_lreg into the first slot and [X] into the second; A := the
; first operand's class * 4 + the second's. X and Y are kept.
unpack:
	pushw	y
	addw	y,#SLOT
	call	rt_funpack
	popw	y
	push	a
	pushw	x
	ldw	x,#c_lreg
	call	rt_funpack
	popw	x
	sll	a
	sll	a
	or	a,(1,sp)
	ld	(1,sp),a
	pop	a
	ret

; A := the entry for the classes in A of the result table at X, with the
; flags of its value (Z: compute).
results:
	push	a
	ld	a,xl
	add	a,(1,sp)
	ld	xl,a
	ld	a,xh
	adc	a,#0
	ld	xh,a
	pop	a
	ld	a,(x)
	ret

; The sign of a product or quotient to the first slot. Writes A.
product_sign:
	ld	a,(SIGN,y)
	xor	a,(SLOT+SIGN,y)
	ld	(SIGN,y),a
	ret

; Both slots normalized: the mantissa's leading 1 at bit 23 (subnormal
; operands get exponents below 1). Writes A.
normalize:
	call	10$
	pushw	y
	addw	y,#SLOT
	call	10$
	popw	y
	ret
10$:	tnz	(MANT+1,y)
	jrmi	20$
	sll	(MANT+3,y)
	rlc	(MANT+2,y)
	rlc	(MANT+1,y)
	ld	a,(EXP+1,y)
	sub	a,#1
	ld	(EXP+1,y),a
	ld	a,(EXP,y)
	sbc	a,#0
	ld	(EXP,y),a
	jra	10$
20$:	ret

; The result of the operation for a special case, A its entry (not
; COMPUTE); X the second operand. Writes A and X.
special:
	dec	a
	jrne	20$
	pushw	x			; PROPAGATE: the first NaN, quieted
	ldw	x,#c_lreg
	call	rt_fnan
	popw	x
	jrc	10$
	call	c_ltor
10$:	bset	c_lreg+1,#6
	ret
20$:	dec	a
	jrne	30$
	ldw	x,#$7fc0		; INVALID
	ldw	c_lreg,x
	clrw	x
	ldw	c_lreg+2,x
	ret
30$:	dec	a
	jrne	40$
	ldw	x,#$7f80		; INFINITY
	jra	45$
40$:	dec	a
	jrne	50$
	clrw	x			; ZERO
45$:	ldw	c_lreg,x
	clrw	x
	ldw	c_lreg+2,x
	call	product_sign
	or	a,c_lreg
	ld	c_lreg,a
	ret
50$:	dec	a
	jreq	90$			; FIRST: c_lreg already
	dec	a
	jrne	70$
60$:	call	c_ltor			; SECOND, with its slot's sign
	ld	a,c_lreg
	and	a,#$7f
	or	a,(SLOT+SIGN,y)
	ld	c_lreg,a
	ret
70$:	dec	a
	jrne	80$
	ld	a,(SIGN,y)		; ZEROS: -0 only when both are
	and	a,(SLOT+SIGN,y)
	ld	c_lreg,a
	clr	c_lreg+1
	clr	c_lreg+2
	clr	c_lreg+3
	ret
80$:	ld	a,(SIGN,y)		; INFINITIES: the same sign or invalid
	xor	a,(SLOT+SIGN,y)
	jrpl	90$
	ld	a,#INVALID
	jra	special
90$:	ret

; rt_funpack: the slot at Y := the float at X. A := its class: 0 finite
; and not zero (Z set), 1 zero, 2 infinity, 3 NaN. X and Y are kept.
rt_funpack:
	ld	a,(x)
	and	a,#$80
	ld	(SIGN,y),a
	clr	(MANT,y)
	ld	a,(1,x)
	or	a,#$80			; the hidden bit, for a normal number
	ld	(MANT+1,y),a
	ld	a,(2,x)
	ld	(MANT+2,y),a
	ld	a,(3,x)
	ld	(MANT+3,y),a
	clr	(EXP,y)
	ld	a,(1,x)
	sll	a
	ld	a,(x)
	rlc	a
	ld	(EXP+1,y),a
	jreq	20$
	inc	a
	jreq	30$
	clr	a			; normal
	ret
20$:	ld	a,(MANT+1,y)		; exponent 0: zero or subnormal
	and	a,#$7f
	ld	(MANT+1,y),a
	or	a,(MANT+2,y)
	or	a,(MANT+3,y)
	jreq	25$
	inc	(EXP+1,y)		; a subnormal scales as exponent 1
	clr	a
	ret
25$:	ld	a,#1
	ret
30$:	ld	a,(MANT+1,y)		; exponent 255: infinity or NaN
	and	a,#$7f
	or	a,(MANT+2,y)
	or	a,(MANT+3,y)
	jreq	35$
	ld	a,#3
	ret
35$:	ld	a,#2
	ret

; rt_fnan: C := the float at X is a NaN. Writes A; X is kept.
; Its magnitude, rounded up when the low word is not 0, is above 7F80.
rt_fnan:
	ld	a,(x)
	and	a,#$7f
	push	a
	ld	a,(2,x)
	or	a,(3,x)
	neg	a			; C: the low word is not 0
	ld	a,#$80
	sbc	a,(1,x)
	ld	a,#$7f
	sbc	a,(1,sp)
	pop	a
	ret

; rt_fround: c_lreg := the float of sign (SIGN,y) and value M * 2^(E-158),
; M the 32 bits at (MANT,y) (its bit 0 also standing for any nonzero bits
; below it), E the signed word in X; rounded to nearest even. Writes A and
; X and the slot at Y.
rt_fround:
	ld	a,(MANT,y)
	or	a,(MANT+1,y)
	or	a,(MANT+2,y)
	or	a,(MANT+3,y)
	jrne	10$
	clrw	x			; zero
	jra	80$
10$:	tnz	(MANT,y)		; the leading 1 to bit 31
	jrne	20$
	call	byte_left
	subw	x,#8
	jra	10$
20$:	tnz	(MANT,y)
	jrmi	30$
	sll	(MANT+3,y)
	rlc	(MANT+2,y)
	rlc	(MANT+1,y)
	rlc	(MANT,y)
	decw	x
	jra	20$
30$:	cpw	x,#255
	jrslt	40$
	ldw	x,#$7f80		; overflow: infinity
	jra	80$
40$:	cpw	x,#1
	jrsge	50$
	negw	x			; below the normal range: shifted right
	incw	x			; by 1 - E, as a subnormal
	cpw	x,#255
	jrule	45$
	ld	a,#255
	jra	46$
45$:	ld	a,xl
46$:	call	rt_fshr
	ldw	x,#1
; The exponent field, E - 1 (the hidden bit adds the last 1), in the top
; nine bits, then the mantissa bits 31-8 and the rounding added.
50$:	decw	x
	ld	a,xl
	srl	a
	ld	c_lreg,a
	clr	a
	rrc	a
	ld	c_lreg+1,a
	ld	a,(MANT+3,y)		; round: bit 7, and the bits below it or
	sll	a			; bit 8
	jrnc	60$
	jrne	60$
	ld	a,(MANT+2,y)
	srl	a
60$:	ld	a,(MANT+2,y)
	adc	a,#0
	ld	c_lreg+3,a
	ld	a,(MANT+1,y)
	adc	a,#0
	ld	c_lreg+2,a
	ld	a,(MANT,y)
	adc	a,c_lreg+1
	ld	c_lreg+1,a
	ld	a,c_lreg
	adc	a,#0
	or	a,(SIGN,y)
	ld	c_lreg,a
	ret
80$:	ldw	c_lreg,x		; infinity or zero, with the sign
	ld	a,(SIGN,y)
	or	a,c_lreg
	ld	c_lreg,a
	clrw	x
	ldw	c_lreg+2,x
	ret

; The mantissa of the slot at Y shifted left by 8. Writes A.
byte_left:
	ld	a,(MANT+1,y)
	ld	(MANT,y),a
	ld	a,(MANT+2,y)
	ld	(MANT+1,y),a
	ld	a,(MANT+3,y)
	ld	(MANT+2,y),a
	clr	(MANT+3,y)
	ret

; rt_fshr: the mantissa of the slot at Y shifted right by A (0 to 255),
; the bits shifted out kept as a sticky bit 0. Writes A and X.
rt_fshr:
	clrw	x			; nonzero when a 1 went out
	cp	a,#32
	jrult	20$
	ld	a,(MANT,y)
	or	a,(MANT+1,y)
	or	a,(MANT+2,y)
	or	a,(MANT+3,y)
	clr	(MANT,y)
	clr	(MANT+1,y)
	clr	(MANT+2,y)
	clr	(MANT+3,y)
	tnz	a
	jreq	70$
	incw	x
	jra	60$
10$:	tnz	(MANT+3,y)		; whole bytes
	jreq	15$
	incw	x
15$:	push	a
	ld	a,(MANT+2,y)
	ld	(MANT+3,y),a
	ld	a,(MANT+1,y)
	ld	(MANT+2,y),a
	ld	a,(MANT,y)
	ld	(MANT+1,y),a
	clr	(MANT,y)
	pop	a
	sub	a,#8
20$:	cp	a,#8
	jruge	10$
	tnz	a
	jreq	60$
30$:	srl	(MANT,y)
	rrc	(MANT+1,y)
	rrc	(MANT+2,y)
	rrc	(MANT+3,y)
	jrnc	40$
	incw	x
40$:	dec	a
	jrne	30$
60$:	tnzw	x
	jreq	70$
	ld	a,(MANT+3,y)
	or	a,#1
	ld	(MANT+3,y),a
70$:	ret

	farform	fadd
	farform	fsub
	farform	fmul
	farform	fdiv
	farform	fgadd
	farform	fgsub
	farform	fgmul
	farform	fgdiv
	end
