; Far pointers (3 bytes: page, high, low) and 16-bit loads and stores
; through them. "X with c_x" is a far address whose page byte is in c_x
; and whose low 16 bits are in X; likewise Y with c_y.
	include	"runtime.inc"
	xdef	c_pxtox, c_pxtoy, c_pytox, c_pytoy, c_xtopy, c_ytopx
	xdef	c_pgadd, c_pgadc, c_fpgadd, c_fpgadc
	xdef	c_getwfx, c_getwfy, c_getwx, c_getwy
	xdef	c_getxfx, c_getxfy, c_getyfx, c_getyfy, c_putwf

	switch	.text

; c_pxtox: X with c_x := the far pointer at X. Writes X and c_x.
c_pxtox:
	push	a
	ld	a,(x)
	ld	c_x,a
	ldw	x,(1,x)
	pop	a
	ret

; c_pxtoy: Y with c_y := the far pointer at X. Writes Y and c_y.
c_pxtoy:
	push	a
	ld	a,(x)
	ld	c_y,a
	ldw	y,x
	ldw	y,(1,y)
	pop	a
	ret

; c_pytox: X with c_x := the far pointer at Y. Writes X and c_x.
c_pytox:
	push	a
	ld	a,(y)
	ld	c_x,a
	ldw	x,y
	ldw	x,(1,x)
	pop	a
	ret

; c_pytoy: Y with c_y := the far pointer at Y. Writes Y and c_y.
c_pytoy:
	push	a
	ld	a,(y)
	ld	c_y,a
	ldw	y,(1,y)
	pop	a
	ret

; c_xtopy: the far pointer at Y := X with c_x. Writes nothing else.
c_xtopy:
	push	a
	ld	a,c_x
	ld	(y),a
	ldw	(1,y),x
	pop	a
	ret

; c_ytopx: the far pointer at X := Y with c_y. Writes nothing else.
c_ytopx:
	push	a
	ld	a,c_y
	ld	(x),a
	ldw	(1,x),y
	pop	a
	ret

; c_pgadd: the far pointer at X += c_lreg (its low 24 bits). Writes A.
c_pgadd:
	ld	a,(2,x)
	add	a,c_lreg+3
	ld	(2,x),a
	ld	a,(1,x)
	adc	a,c_lreg+2
	ld	(1,x),a
	ld	a,(x)
	adc	a,c_lreg+1
	ld	(x),a
	ret

; c_pgadc: the far pointer at X += A, an unsigned char. Writes A.
c_pgadc:
	add	a,(2,x)
	ld	(2,x),a
	jrnc	10$
	inc	(1,x)
	jrne	10$
	inc	(x)
10$:	ret

; c_fpgadd, c_fpgadc: the same for a far pointer stored at the far address
; c_x:X. Write A.
c_fpgadd:
	pushw	x
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	ldw	x,#2
	ldf	a,([c_x.e],x)
	add	a,c_lreg+3
	ldf	([c_x.e],x),a		; ldf, decw and ld keep the carry
	decw	x
	ldf	a,([c_x.e],x)
	adc	a,c_lreg+2
	ldf	([c_x.e],x),a
	decw	x
	ldf	a,([c_x.e],x)
	adc	a,c_lreg+1
	ldf	([c_x.e],x),a
	jra	far_done

c_fpgadc:
	pushw	x
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	ldw	x,#2
	push	a
	ldf	a,([c_x.e],x)
	add	a,(1,sp)
	ldf	([c_x.e],x),a
	pop	a
	ld	a,#0			; the carry on into the upper bytes
	decw	x
	push	a
	ldf	a,([c_x.e],x)
	adc	a,(1,sp)
	ldf	([c_x.e],x),a
	decw	x
	ldf	a,([c_x.e],x)
	adc	a,(1,sp)
	ldf	([c_x.e],x),a
	pop	a
far_done:
	pop	c_x+2
	pop	c_x+1
	popw	x
	ret

; c_getwfx: X := the word at the far address c_x:X, and A := its low byte.
; Writes A and X. c_getwx is the same routine.
c_getwx:
c_getwfx:
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	ldw	x,#1
	ldf	a,([c_x.e],x)
	push	a
	ldf	a,[c_x.e]
	ld	xh,a
	pop	a
	ld	xl,a
	pop	c_x+2
	pop	c_x+1
	ret

; c_getwfy: X := the word at the far address c_y:Y, and A := its low byte.
; Writes A and X. c_getwy is the same routine.
c_getwy:
c_getwfy:
	push	c_y+1
	push	c_y+2
	ldw	c_y+1,y
	ldw	x,#1
	ldf	a,([c_y.e],x)
	push	a
	ldf	a,[c_y.e]
	ld	xh,a
	pop	a
	ld	xl,a
	pop	c_y+2
	pop	c_y+1
	ret

; c_getxfx: X := the word at the far address c_x:X, without A: the low
; bytes of c_x take the address. Writes X and c_x (c_x+1, c_x+2).
c_getxfx:
	push	a
	ldw	c_x+1,x
	ldw	x,#1
	ldf	a,([c_x.e],x)
	ld	xl,a
	ldf	a,[c_x.e]
	ld	xh,a
	pop	a
	ret

; c_getyfx: Y := the word at the far address c_x:X. Writes Y and c_x.
c_getyfx:
	push	a
	ldw	c_x+1,x
	ldw	y,#1
	ldf	a,([c_x.e],y)
	ld	yl,a
	ldf	a,[c_x.e]
	ld	yh,a
	pop	a
	ret

; c_getxfy: X := the word at the far address c_y:Y. Writes X and c_y.
c_getxfy:
	push	a
	ldw	c_y+1,y
	ldw	x,#1
	ldf	a,([c_y.e],x)
	ld	xl,a
	ldf	a,[c_y.e]
	ld	xh,a
	pop	a
	ret

; c_getyfy: Y := the word at the far address c_y:Y. Writes Y and c_y.
c_getyfy:
	push	a
	ldw	c_y+1,y
	ldw	y,#1
	ldf	a,([c_y.e],y)
	ld	yl,a
	ldf	a,[c_y.e]
	ld	yh,a
	pop	a
	ret

; c_putwf: the word at the far address c_y:Y := XA (XL the high byte, A
; the low byte). Writes nothing else.
c_putwf:
	push	c_y+1
	push	c_y+2
	ldw	c_y+1,y
	pushw	x
	push	a
	ld	a,xl
	ldf	[c_y.e],a
	ldw	x,#1
	ld	a,(1,sp)
	ldf	([c_y.e],x),a
	pop	a
	popw	x
	pop	c_y+2
	pop	c_y+1
	ret

	farform	pxtox
	farform	pxtoy
	farform	pytox
	farform	pytoy
	farform	xtopy
	farform	ytopx
	farform	pgadd
	farform	pgadc
	farform	fpgadd
	farform	fpgadc
	farform	getwfx
	farform	getwfy
	farform	getwx
	farform	getwy
	farform	getxfx
	farform	getxfy
	farform	getyfx
	farform	getyfy
	farform	putwf
	end
