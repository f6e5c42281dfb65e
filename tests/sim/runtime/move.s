; Block copies for structure assignments, from the first byte up. The
; name says the direction: xy from Y to X, yx from X to Y (the first
; register the destination). Counts in A are 1 to 255 (0 copies 256);
; counts in X are 1 to 65535.
	include	"runtime.inc"
	xdef	c_xymov, c_xymvx, c_yxmov, c_yxmvx, c_xymvxl, c_yxmvxl
	xdef	c_xymvf, c_yxmvf, c_xymvfl, c_yxmvfl

	switch	.text

; c_xymov, c_xymvx: A bytes from Y to X. Write A (c_xymov may write Y).
; The first byte alone, one more when the rest is odd, then two a turn.
c_xymov:
c_xymvx:
	pushw	x
	pushw	y
	dec	a
	push	a			; (1) the bytes after the first
	ld	a,(y)
	ld	(x),a
	incw	x
	incw	y
	srl	(1,sp)			; the pairs; C: one byte before them
	jrnc	10$
	ld	a,(y)
	ld	(x),a
	incw	x
	incw	y
10$:	tnz	(1,sp)
	jreq	30$
20$:	ld	a,(y)
	ld	(x),a
	ld	a,(1,y)
	ld	(1,x),a
	addw	x,#2
	addw	y,#2
	dec	(1,sp)
	jrne	20$
30$:	pop	a
	popw	y
	popw	x
	ret

; c_yxmov, c_yxmvx: A bytes from X to Y. Write A and X.
c_yxmov:
c_yxmvx:
	exgw	x,y
	call	c_xymvx
	exgw	x,y
	ret

; c_xymvxl: X bytes from Y to the near address in c_x (a word). Writes A.
c_xymvxl:
	pushw	x
	pushw	y
	pushw	y
	addw	x,(1,sp)
	ldw	(1,sp),x		; the end of the source
	ldw	x,y
	ldw	y,c_x
	call	upto
	popw	x
	popw	y
	popw	x
	ret

; c_yxmvxl: X bytes from the near address in c_x (a word) to Y. Writes A
; and X.
c_yxmvxl:
	pushw	y
	addw	x,c_x
	pushw	x			; the end of the source
	ldw	x,c_x
	call	upto
	popw	x
	popw	y
	ret

; Copies from X to Y until X reaches the caller's (1,sp). Writes A, X and
; Y.
upto:
	ld	a,(x)
	ld	(y),a
	incw	x
	incw	y
	cpw	x,(3,sp)
	jrne	upto
	ret

; farkeep REGISTERS: keeps X, Y and the low bytes of the pseudo registers
; named (c_y; or c_x and c_y) on the stack and makes them far pointers with
; X or Y.
farkeep:	macro
	pushw	x
	pushw	y
	if	\# = 2
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	endif
	push	c_y+1
	push	c_y+2
	ldw	c_y+1,y
	endm

; farcopy SOURCE,DESTINATION,COUNT,INDEX: the copy loop between two far
; pointers in page zero (SOURCE, DESTINATION: c_x or c_y), INDEX counting
; up from 0, COUNT (A on the stack, or X) down.
farcopy:	macro
\@l:	ldf	a,([\1.e],\4)
	ldf	([\2.e],\4),a
	incw	\4
	if	\3 = 1
	dec	(1,sp)
	else
	decw	x
	endif
	jrne	\@l
	endm

; c_xymvf: A bytes from the far address c_y:Y to c_x:X. Writes A.
; c_yxmvf: A bytes from c_x:X to c_y:Y. Writes A (the table lets it write
; X).
c_xymvf:
	farkeep	c_x,c_y
	push	a
	clrw	x
	farcopy	c_y,c_x,1,x
	jra	done
c_yxmvf:
	farkeep	c_x,c_y
	push	a
	clrw	x
	farcopy	c_x,c_y,1,x
done:	pop	a
	pop	c_y+2
	pop	c_y+1
	pop	c_x+2
	pop	c_x+1
	popw	y
	popw	x
	ret

; c_xymvfl: X bytes from the far address c_y:Y to the far address that
; c_x holds (all 3 bytes). Writes A.
; c_yxmvfl: X bytes from the far address that c_x holds to c_y:Y. Writes
; A (the table lets it write X).
c_xymvfl:
	farkeep	c_y
	clrw	y
	farcopy	c_y,c_x,0,y
	jra	done_long
c_yxmvfl:
	farkeep	c_y
	clrw	y
	farcopy	c_x,c_y,0,y
done_long:
	pop	c_y+2
	pop	c_y+1
	popw	y
	popw	x
	ret

	farform	xymov
	farform	xymvx
	farform	yxmov
	farform	yxmvx
	farform	xymvxl
	farform	yxmvxl
	farform	xymvf
	farform	yxmvf
	farform	xymvfl
	farform	yxmvfl
	end
