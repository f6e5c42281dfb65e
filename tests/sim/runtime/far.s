; Helpers of the routines on far memory: they move 4 bytes between the far
; address c_x:X and the 4 bytes on the stack right above the helper's
; return address (the caller's (1,sp) to (4,sp)). They keep X, Y and c_x
; (its low bytes serve as the pointer that ldf needs and come back); they
; write A.
	include	"runtime.inc"
	xdef	rt_fget, rt_fput

; The body of a helper: X counts the bytes, Y walks the caller's four;
; \1 and \2 move one byte.
fmove:	macro
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	pushw	x
	pushw	y
	ldw	y,sp
	addw	y,#9
	clrw	x
\@b:	\1
	\2
	incw	y
	incw	x
	cpw	x,#4
	jrne	\@b
	popw	y
	popw	x
	pop	c_x+2
	pop	c_x+1
	ret
	endm

	switch	.text

; The caller's 4 bytes from far memory.
rt_fget:	fmove	'ldf a,([c_x.e],x)','ld (y),a'

; The caller's 4 bytes to far memory.
rt_fput:	fmove	'ld a,(y)','ldf ([c_x.e],x),a'
	end
