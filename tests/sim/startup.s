; Start-up code of the test harness. The reset vector leads to __start,
; which sets the stack, clears the bss range, calls _main and keeps what it
; returns in X as the status word; then the program rests in the halt loop,
; where the runner stops the simulation. The loader defines __stack_top,
; __bss_start and __bss_end.
	xref	__stack_top, __bss_start, __bss_end, _main
	xdef	__start, __main_return, __halt, __status

; The reset vector: an int instruction (0x82) with a 24-bit address.
vectors:	section	.text,abs
	org	$8000
	dc.b	$82, page(__start), high(__start), low(__start)

	switch	.text
__start:
	ldw	x,#__stack_top
	ldw	sp,x
	ldw	x,#__bss_start
clear:	cpw	x,#__bss_end
	jreq	cleared
	clr	(x)
	incw	x
	jra	clear
cleared:
	call	_main
__main_return:
	ldw	__status,x
__halt:	jra	__halt

	switch	.bss
__status:	ds.w	1
