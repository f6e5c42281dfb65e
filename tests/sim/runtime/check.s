; The stack check of functions compiled with -ck.
	include	"runtime.inc"
	xdef	c_check, c_stack_overflow
	xref	__stack_limit

; What the run-time routines may still push beyond a frame.
MARGIN:	equ	64

	switch	.text

; c_check: Y is the size of the frame that the function about to run
; allocates. The stack must keep MARGIN bytes above __stack_limit (the end
; of the RAM sections, which the loader defines) with it; else the program
; stops in the loop c_stack_overflow, where the runner's step limit ends
; the run and reports the address. Writes Y.
c_check:
	pushw	x
	ldw	x,sp
	pushw	y
	subw	x,(1,sp)
	popw	y
	jrc	c_stack_overflow
	cpw	x,#__stack_limit+MARGIN
	jrult	c_stack_overflow
	popw	x
	ret
c_stack_overflow:
	jra	c_stack_overflow

	farform	check
	end
