; Bit-field stores through far pointers.
	include	"runtime.inc"
	xdef	c_bitfw, d_bitfw

; bitfw MASK,RETURN: the body of c_bitfw and d_bitfw, MASK the offset of
; the mask above the return address, RETURN the return instruction.
bitfw:	macro
	push	c_y+1
	push	c_y+2
	ldw	c_y+1,y
	push	a
	ld	a,xl
	push	a
	ldf	a,[c_y.e]		; the high byte: u ^ ((u ^ v) & m)
	push	a			; (1) u, (2) v high, (3) v low
	xor	a,(2,sp)
	and	a,(\1+5,sp)
	xor	a,(1,sp)
	ldf	[c_y.e],a
	ldw	x,#1			; the low byte
	ldf	a,([c_y.e],x)
	ld	(1,sp),a
	xor	a,(3,sp)
	and	a,(\1+6,sp)
	xor	a,(1,sp)
	ldf	([c_y.e],x),a
	addw	sp,#3
	pop	c_y+2
	pop	c_y+1
	\2
	endm

	switch	.text

; c_bitfw: stores a field of a 16-bit unit at the far address c_y:Y: the
; unit's bits inside the mask take the value's, the others stay. The value
; is in XA (XL the high byte, A the low byte), already shifted to the
; field's place; the mask is the word the caller pushed before the call,
; high byte on top ("push #low; push #high"), which it removes after the
; call. Writes A and X. d_bitfw: the same through callf.
c_bitfw:	bitfw	3,ret
d_bitfw:	bitfw	4,retf
	end
