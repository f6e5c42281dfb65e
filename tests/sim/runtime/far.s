; Helpers of the routines on far memory: they move 4 bytes between the far
; address c_x:X and the 4 bytes on the stack right above the helper's
; return address, (3,sp) to (6,sp) in the helper, the caller's (1,sp) to
; (4,sp). They keep X, Y and c_x (its low bytes serve as the pointer that
; ldf needs and come back); they write A.
	include	"runtime.inc"
	xdef	rt_fget, rt_fput

	switch	.text

; The caller's 4 bytes from far memory.
rt_fget:
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	pushw	x			; the 4 bytes: (7,sp) to (10,sp)
	clrw	x
	ldf	a,([c_x.e],x)
	ld	(7,sp),a
	incw	x
	ldf	a,([c_x.e],x)
	ld	(8,sp),a
	incw	x
	ldf	a,([c_x.e],x)
	ld	(9,sp),a
	incw	x
	ldf	a,([c_x.e],x)
	ld	(10,sp),a
	jra	done

; The caller's 4 bytes to far memory.
rt_fput:
	push	c_x+1
	push	c_x+2
	ldw	c_x+1,x
	pushw	x
	clrw	x
	ld	a,(7,sp)
	ldf	([c_x.e],x),a
	incw	x
	ld	a,(8,sp)
	ldf	([c_x.e],x),a
	incw	x
	ld	a,(9,sp)
	ldf	([c_x.e],x),a
	incw	x
	ld	a,(10,sp)
	ldf	([c_x.e],x),a
done:	popw	x
	pop	c_x+2
	pop	c_x+1
	ret
	end
