; Far pointers (3 bytes: page, high, low) and 16-bit loads and stores
; through them. "X with c_x" is a far address whose page byte is in c_x
; and whose low 16 bits are in X; likewise Y with c_y.
	include	"runtime.inc"
	xdef	c_pxtox, c_pxtoy, c_pytox, c_pytoy, c_xtopy, c_ytopx
	xdef	c_pgadd, c_pgadc, c_fpgadd, c_fpgadc
	xdef	c_getwfx, c_getwfy, c_getwx, c_getwy
	xdef	c_getxfx, c_getxfy, c_getyfx, c_getyfy, c_putwf

	switch	.text

; pload REGISTER,PSEUDO,LOAD[,LOAD]: the body of a far pointer load from
; the near address in REGISTER: the page byte goes to PSEUDO, and the
; LOAD instructions bring the low 16 bits into their register. A is kept.
pload:	macro
	push	a
	ld	a,(\1)
	ld	\2,a
	\3
	if	\# = 4
	\4
	endif
	pop	a
	ret
	endm

; c_pxtox: X with c_x := the far pointer at X. Writes X and c_x.
c_pxtox:	pload	x,c_x,'ldw x,(1,x)'

; c_pxtoy: Y with c_y := the far pointer at X. Writes Y and c_y.
c_pxtoy:	pload	x,c_y,'ldw y,x','ldw y,(1,y)'

; c_pytox: X with c_x := the far pointer at Y. Writes X and c_x.
c_pytox:	pload	y,c_x,'ldw x,y','ldw x,(1,x)'

; c_pytoy: Y with c_y := the far pointer at Y. Writes Y and c_y.
c_pytoy:	pload	y,c_y,'ldw y,(1,y)'

; pstore REGISTER,PSEUDO,STORE: the body of a far pointer store to the
; near address in REGISTER: the page byte from PSEUDO, then STORE.
pstore:	macro
	push	a
	ld	a,\2
	ld	(\1),a
	\3
	pop	a
	ret
	endm

; c_xtopy: the far pointer at Y := X with c_x. Writes nothing else.
c_xtopy:	pstore	y,c_x,'ldw (1,y),x'

; c_ytopx: the far pointer at X := Y with c_y. Writes nothing else.
c_ytopx:	pstore	x,c_y,'ldw (1,x),y'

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

; getreg REGISTER,PSEUDO,SOURCE: the body of a 16-bit load into REGISTER
; from the far address PSEUDO:SOURCE, without A: the low bytes of PSEUDO
; take the address.
getreg:	macro
	push	a
	ldw	\2+1,\3
	ldw	\1,#1
	ldf	a,([\2.e],\1)
	ld	\1l,a
	ldf	a,[\2.e]
	ld	\1h,a
	pop	a
	ret
	endm

; c_getxfx, c_getyfx: X, Y := the word at the far address c_x:X. Write
; X or Y, and c_x.
c_getxfx:	getreg	x,c_x,x
c_getyfx:	getreg	y,c_x,x

; c_getxfy, c_getyfy: X, Y := the word at the far address c_y:Y. Write
; X or Y, and c_y.
c_getxfy:	getreg	x,c_y,y
c_getyfy:	getreg	y,c_y,y

; getword PSEUDO,LOAD: the body of a load into X and A that keeps PSEUDO.
getword:	macro
	push	\1+1
	push	\1+2
	call	\2
	ld	a,xl
	pop	\1+2
	pop	\1+1
	ret
	endm

; c_getwfx: X := the word at the far address c_x:X, and A := its low byte.
; Writes A and X. c_getwx is the same routine.
c_getwx:
c_getwfx:	getword	c_x,c_getxfx

; c_getwfy: X := the word at the far address c_y:Y, and A := its low byte.
; Writes A and X. c_getwy is the same routine.
c_getwy:
c_getwfy:	getword	c_y,c_getxfy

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
