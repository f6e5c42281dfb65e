; Writers of eeprom. The simulator's memory takes eeprom writes as plain
; stores, so each is a store (and the programming sequence and the wait of
; a device are left out). The "f" forms write at the far address c_x:X.
	include	"runtime.inc"
	xdef	c_eewrc, c_eewrw, c_eewrp, c_eewrl, c_eewstr, c_eewstrl
	xdef	c_eewrcf, c_eewrwf, c_eewrpf, c_eewrlf, c_eewbb, c_eewbf
	xdef	d_eewrw, d_eewrwf
	xref	c_rtol, c_rtofl, c_xymvx, c_xymvxl

	switch	.text

; c_eewrc: the byte at X := A. c_eewbb, for a byte of a bit-field: the
; same. Write nothing else.
c_eewbb:
c_eewrc:
	ld	(x),a
	ret

; c_eewrw: the word at X := the word that the caller pushed before the
; call (with pushw, so in memory order; it removes it after the call).
; Writes Y. d_eewrw: the same through callf.
c_eewrw:
	ldw	y,(3,sp)
	ldw	(x),y
	ret
d_eewrw:
	ldw	y,(4,sp)
	ldw	(x),y
	retf

; c_eewrp: the far pointer at X := Y with c_y. Writes A.
c_eewrp:
	ld	a,c_y
	ld	(x),a
	ldw	(1,x),y
	ret

; c_eewrl: the long (or float) at X := c_lreg. Writes nothing else.
c_eewrl:
	jp	c_rtol

; c_eewstr: A bytes (1 to 255) from Y to X. c_eewstrl: X bytes from Y to
; the near address in c_x. Write A.
c_eewstr:
	jp	c_xymvx
c_eewstrl:
	jp	c_xymvxl

; c_eewbf: the byte at Y := its bits outside the mask A, and those of XL
; inside it (A has a 1 for each bit of the field). Writes A.
c_eewbf:
	push	a
	ld	a,xl
	xor	a,(y)
	and	a,(1,sp)
	xor	a,(y)
	ld	(y),a
	pop	a
	ret

; c_eewrcf: the byte at c_x:X := A. Writes c_x's low bytes.
c_eewrcf:
	ldw	c_x+1,x
	ldf	[c_x.e],a
	ret

; c_eewrwf: the word at c_x:X := the word the caller pushed, as for
; c_eewrw. Writes A, Y and c_x's low bytes. d_eewrwf: through callf.
c_eewrwf:
	ldw	y,(3,sp)
	jra	far_word
d_eewrwf:
	ldw	y,(4,sp)
	call	far_word
	retf
far_word:
	ldw	c_x+1,x
	ld	a,yh
	ldf	[c_x.e],a
	ld	a,yl
	pushw	x
	ldw	x,#1
	ldf	([c_x.e],x),a
	popw	x
	ret

; c_eewrpf: the far pointer at c_x:X := Y with c_y. Writes A, and c_x's
; low bytes.
c_eewrpf:
	ldw	c_x+1,x
	ld	a,c_y
	ldf	[c_x.e],a
	pushw	x
	ldw	x,#1
	ld	a,yh
	ldf	([c_x.e],x),a
	incw	x
	ld	a,yl
	ldf	([c_x.e],x),a
	popw	x
	ret

; c_eewrlf: the long at c_x:X := c_lreg. Writes nothing else.
c_eewrlf:
	jp	c_rtofl

	farform	eewrc
	farform	eewrp
	farform	eewrl
	farform	eewstr
	farform	eewstrl
	farform	eewrcf
	farform	eewrpf
	farform	eewrlf
	farform	eewbb
	farform	eewbf
	end
