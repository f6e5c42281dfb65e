; Long multiplication: the low 32 bits of the product, the same for
; signed and unsigned operands.
	include	"runtime.inc"
	xdef	c_lmul, c_lgmul, c_smul
	xref	c_ltor, c_rtol

	switch	.text

; One partial product of a byte of c_lreg and a byte of [Y], to X.
part:	macro
	ld	a,c_lreg+3-\1
	ld	xl,a
	ld	a,(3-\2,y)
	mul	x,a
	endm

; The low byte of a partial product added to the top byte, (1,sp), and
; left in A.
top:	macro
	part	\1,\2
	ld	a,xl
	add	a,(1,sp)
	ld	(1,sp),a
	endm

; c_lmul: c_lreg := c_lreg * [X]. Writes A, X and Y.
; With a0..a3 the bytes of c_lreg and b0..b3 those of [X], least
; significant first, the product is the sum of ai * bj << 8 (i + j) for
; i + j below 4, summed on the stack: (1) to (4), most significant first.
c_lmul:
	ldw	y,x
	sub	sp,#4
	part	0,0
	ldw	(3,sp),x
	part	1,1
	ldw	(1,sp),x
	part	1,0
	addw	x,(2,sp)
	ldw	(2,sp),x
	jrnc	10$
	inc	(1,sp)
10$:	part	0,1
	addw	x,(2,sp)
	ldw	(2,sp),x
	jrnc	20$
	inc	(1,sp)
20$:	part	2,0
	addw	x,(1,sp)
	ldw	(1,sp),x
	part	0,2
	addw	x,(1,sp)
	ldw	(1,sp),x
	top	3,0			; the rest only reaches the top byte
	top	2,1
	top	1,2
	top	0,3
	ld	c_lreg,a
	popw	x
	ld	a,xl
	ld	c_lreg+1,a
	popw	x
	ldw	c_lreg+2,x
	ret

; c_lgmul: [X] := [X] * c_lreg. Writes A.
c_lgmul:	memform	c_lmul

; sbyte K: c_lreg byte K := the low byte of it * the factor (2,sp) plus
; the carry byte (1,sp); the carry byte := the high byte of that.
sbyte:	macro
	ld	a,c_lreg+\1
	ld	xl,a
	ld	a,(2,sp)
	mul	x,a
	ld	a,xl
	add	a,(1,sp)
	ld	c_lreg+\1,a
	ld	a,xh
	adc	a,#0
	ld	(1,sp),a
	endm

; c_smul: c_lreg := c_lreg * A, A an unsigned char. Writes A.
; Byte by byte from the lowest, written out.
c_smul:
	pushw	x
	push	a			; (2) the factor
	push	#0			; (1) the carry byte
	sbyte	3
	sbyte	2
	sbyte	1
	ld	a,c_lreg		; the top byte: its carry falls off
	ld	xl,a
	ld	a,(2,sp)
	mul	x,a
	ld	a,xl
	add	a,(1,sp)
	ld	c_lreg,a
	addw	sp,#2
	popw	x
	ret

	farform	lmul
	farform	lgmul
	farform	smul
	end
