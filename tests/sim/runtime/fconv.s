; Conversions between floats and integers, negation and compares of
; floats. Floats are IEEE single, in c_lreg or at X, most significant byte
; first.
	include	"runtime.inc"
	xdef	c_ltof, c_ultof, c_itof, c_uitof, c_ctof, c_ftol, c_ftoi
	xdef	c_fneg, c_fgneg, c_fcmp, c_fzmp, c_frzmp
	xref	rt_fround, rt_funpack, rt_fnan
	xref	c_lneg, c_llsh, c_lursh, c_lcmp, c_itol, c_uitol

	switch	.text

; c_ltof: c_lreg := the long in c_lreg as a float, rounded to nearest even.
; Writes A.
c_ltof:
	ld	a,c_lreg
	and	a,#$80
	jreq	convert
	call	c_lneg
	ld	a,#$80
	jra	convert

; c_ultof: c_lreg := the unsigned long in c_lreg as a float. Writes A.
c_ultof:
	clr	a
; The float of sign A and magnitude c_lreg.
convert:
	pushw	x
	pushw	y
	sub	sp,#7
	ldw	y,sp
	incw	y
	ld	(y),a
	ldw	x,c_lreg
	ldw	(4,sp),x
	ldw	x,c_lreg+2
	ldw	(6,sp),x
	ldw	x,#158			; the value is M * 2^0
	call	rt_fround
	addw	sp,#7
	popw	y
	popw	x
	ret

; c_itof, c_uitof: c_lreg := XA (XL the high byte, A the low byte), a
; signed or unsigned int, as a float. Write A and X.
c_itof:
	call	c_itol
	jra	c_ltof

c_uitof:
	call	c_uitol
	jra	c_ultof

; c_ctof: c_lreg := A, an unsigned char, as a float. Writes A.
c_ctof:
	ld	c_lreg+3,a
	clr	c_lreg
	clr	c_lreg+1
	clr	c_lreg+2
	jra	c_ultof

; c_ftol: c_lreg := the float in c_lreg as a long, truncated toward zero.
; Magnitudes below 2^32 come out modulo 2^32, so that the result serves
; for unsigned longs too; larger ones, infinities and NaNs give 80000000.
; Writes A.
c_ftol:
	pushw	x
	pushw	y
	sub	sp,#7
	ldw	y,sp
	incw	y
	ldw	x,#c_lreg
	call	rt_funpack
	cp	a,#1
	jreq	30$			; zero
	jrugt	40$			; infinity, NaN
	ldw	x,(2,sp)		; the exponent
	cpw	x,#159
	jrsge	40$			; 2^32 or more
	cpw	x,#127
	jrslt	30$			; below 1
	clr	c_lreg			; the mantissa, times 2^(e - 150)
	ld	a,(5,sp)
	ld	c_lreg+1,a
	ldw	x,(6,sp)
	ldw	c_lreg+2,x
	ldw	x,(2,sp)
	subw	x,#150
	jrslt	10$
	ld	a,xl
	call	c_llsh
	jra	20$
10$:	negw	x
	ld	a,xl
	call	c_lursh
20$:	tnz	(1,sp)
	jreq	50$
	call	c_lneg
	jra	50$
30$:	clrw	x
	jra	45$
40$:	ldw	x,#$8000
45$:	ldw	c_lreg,x
	clrw	x
	ldw	c_lreg+2,x
50$:	addw	sp,#7
	popw	y
	popw	x
	ret

; c_ftoi: X := the float in c_lreg as an int (its long's low word);
; c_lreg := the long. Writes A and X.
c_ftoi:
	call	c_ftol
	ldw	x,c_lreg+2
	ret

; c_fneg: c_lreg := -c_lreg (the sign bit flipped, NaNs too). Writes
; nothing else.
c_fneg:
	bcpl	c_lreg,#7
	ret

; c_fgneg: [X] := -[X]. Writes A.
c_fgneg:
	ld	a,(x)
	xor	a,#$80
	ld	(x),a
	ret

; c_fcmp: compares c_lreg with [X]: Z when equal (+0 and -0 alike), N and
; C when below, V clear; a NaN compares unequal and above everything.
; Writes A.
c_fcmp:
	call	rt_fnan
	jrc	above
	pushw	x
	ldw	x,#c_lreg
	call	rt_fnan
	popw	x
	jrc	above
	ld	a,c_lreg		; two zeros are equal
	or	a,(x)
	and	a,#$7f
	or	a,c_lreg+1
	or	a,(1,x)
	or	a,c_lreg+2
	or	a,(2,x)
	or	a,c_lreg+3
	or	a,(3,x)
	jreq	equal
	ld	a,c_lreg
	xor	a,(x)
	jrpl	10$
	ld	a,c_lreg		; different signs: the negative is below
	jrmi	below
	jra	above
10$:	call	c_lcmp			; the same sign: the magnitudes, as
	jreq	equal			; unsigned bits, and reversed for
	ld	a,c_lreg		; negative numbers
	jrpl	20$
	ccf
20$:	jrc	below
above:	ld	a,#1
	rcf
	rvf
	ret
below:	ld	a,#$80
	scf
	rvf
	ret
equal:	clr	a
	rcf
	rvf
	ret

; c_fzmp: compares [X] with 0, in the same way. Writes A.
c_fzmp:
	call	rt_fnan
	jrc	above
	ld	a,(x)
	and	a,#$7f
	or	a,(1,x)
	or	a,(2,x)
	or	a,(3,x)
	jreq	equal
	tnz	(x)
	jrmi	below
	jra	above

; c_frzmp: compares c_lreg with 0. Writes A.
c_frzmp:
	pushw	x
	ldw	x,#c_lreg
	call	c_fzmp
	popw	x
	ret

	farform	ltof
	farform	ultof
	farform	itof
	farform	uitof
	farform	ctof
	farform	ftol
	farform	ftoi
	farform	fneg
	farform	fgneg
	farform	fcmp
	farform	fzmp
	farform	frzmp
	end
