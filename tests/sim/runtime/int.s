; 16-bit multiply and divide, and the multiplies that widen to 32 bits.
; Each routine leaves every register that it is not documented to write
; as it found it, c_x and c_y always; the flags are left undefined.
	include	"runtime.inc"
	xdef	c_imul, c_idiv, c_sdivx, c_sdivy, c_smodx, c_smody
	xdef	c_cmulx, c_cmuly, c_umul, c_vmul

	switch	.text

; c_imul: X := X * Y, the low 16 bits (the same for signed and unsigned).
; Writes X; A and Y are kept. A cross product whose high byte factor is 0
; (a byte-sized operand) is skipped.
c_imul:
	push	a
	ld	a,xl
	push	a			; (1) a.low
	ld	a,xh			; a.high * b.low (ld from a register sets no flags)
	tnz	a
	jreq	5$			; a.high 0: the partial high byte is 0 too
	ldw	x,y
	mul	x,a
	ld	a,xl
5$:	push	a			; (1) partial high byte, (2) a.low
	ld	a,yh			; a.low * b.high
	tnz	a
	jreq	10$
	ld	xl,a
	ld	a,(2,sp)
	mul	x,a
	ld	a,xl
	add	a,(1,sp)
	ld	(1,sp),a
10$:	ldw	x,y			; a.low * b.low
	ld	a,(2,sp)
	mul	x,a
	ld	a,xh
	add	a,(1,sp)
	ld	xh,a
	addw	sp,#2
	pop	a
	ret

; c_idiv: signed X / Y. X := the quotient (truncated toward zero), Y :=
; the remainder (the sign of the dividend). -32768 / -1 gives -32768 and
; 0; a zero divisor gives undefined values. Writes X and Y; A is kept.
c_idiv:
	tnzw	x			; both operands not negative: divw alone
	jrmi	5$
	tnzw	y
	jrmi	5$
	divw	x,y
	ret
5$:	push	a
	ld	a,xh
	push	a			; (1) the remainder's sign
	ld	a,yh
	xor	a,(1,sp)
	push	a			; (1) the quotient's sign
	tnzw	x
	jrpl	10$
	negw	x
10$:	tnzw	y
	jrpl	20$
	negw	y
20$:	divw	x,y
	tnz	(1,sp)
	jrpl	30$
	negw	x
30$:	tnz	(2,sp)
	jrpl	40$
	negw	y
40$:	addw	sp,#2
	pop	a
	ret

; c_sdivx: X := X / A, int by signed char, truncated toward zero; A :=
; the remainder (the sign of the dividend). -32768 / -1 gives -32768; a
; zero divisor gives undefined values. Writes A and X; Y is kept.
c_sdivx:
	tnzw	x			; both operands not negative: div alone
	jrmi	5$
	tnz	a
	jrmi	5$
	div	x,a
	ret
5$:	pushw	y
	clrw	y
	tnz	a
	jrpl	10$
	decw	y
10$:	ld	yl,a
	call	c_idiv
	ld	a,yl
	popw	y
	ret

; c_smodx: X := X % A, int by signed char (the sign of the dividend).
; Writes A and X; Y is kept.
c_smodx:
	call	c_sdivx
	clrw	x
	tnz	a
	jrpl	10$
	decw	x
10$:	ld	xl,a
	ret

; c_sdivy, c_smody: the same for Y; they write A and Y and keep X.
c_sdivy:
	exgw	x,y
	call	c_sdivx
	exgw	x,y
	ret

c_smody:
	exgw	x,y
	call	c_smodx
	exgw	x,y
	ret

; c_cmulx: c_lreg := X * A, unsigned int by unsigned char.
; Writes A and X; Y is kept.
c_cmulx:
	push	a			; (1) m
	pushw	x			; (1) x.high, (2) x.low, (3) m
	mul	x,a
	ldw	c_lreg+2,x
	clr	c_lreg+1
	ld	a,(1,sp)
	ld	xl,a
	ld	a,(3,sp)
	mul	x,a
	addw	x,c_lreg+1		; no carry out: the product has 24 bits
	ldw	c_lreg+1,x
	clr	c_lreg
	addw	sp,#3
	ret

; c_cmuly: c_lreg := Y * A. Writes A and Y; X is kept.
c_cmuly:
	exgw	x,y
	call	c_cmulx
	exgw	x,y
	ret

; c_umul: c_lreg := X * Y, unsigned, all 32 bits of the product.
; Writes X; A and Y are kept.
c_umul:
	push	a
	pushw	x			; (1) a.high, (2) a.low
	ld	a,yl			; a.low * b.low
	mul	x,a
	ldw	c_lreg+2,x
	ld	a,(1,sp)		; a.high * b.high
	ld	xl,a
	ld	a,yh
	mul	x,a
	ldw	c_lreg,x
	ld	a,(1,sp)		; c_lreg += a.high * b.low << 8
	ld	xl,a
	ld	a,yl
	mul	x,a
	addw	x,c_lreg+1
	ldw	c_lreg+1,x
	jrnc	10$
	inc	c_lreg
10$:	ld	a,(2,sp)		; c_lreg += a.low * b.high << 8
	ld	xl,a
	ld	a,yh
	mul	x,a
	addw	x,c_lreg+1
	ldw	c_lreg+1,x
	jrnc	20$
	inc	c_lreg
20$:	addw	sp,#2
	pop	a
	ret

; c_vmul: c_lreg := X * Y, signed, all 32 bits of the product: the
; unsigned product less each operand in the high word where the other is
; negative. Writes X; A and Y are kept.
c_vmul:
	pushw	x
	call	c_umul
	popw	x
	tnzw	y
	jrpl	10$
	pushw	x
	ldw	x,c_lreg
	subw	x,(1,sp)
	ldw	c_lreg,x
	popw	x
10$:	tnzw	x
	jrpl	20$
	pushw	y
	ldw	x,c_lreg
	subw	x,(1,sp)
	ldw	c_lreg,x
	popw	y
20$:	ret

	farform	imul
	farform	idiv
	farform	sdivx
	farform	sdivy
	farform	smodx
	farform	smody
	farform	cmulx
	farform	cmuly
	farform	umul
	farform	vmul
	end
