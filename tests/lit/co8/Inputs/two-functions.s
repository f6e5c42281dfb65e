; C Compiler for STM8 (VARNOK Software)
; Parser V4.9.10 - 10 Feb 2011
; Generator V4.3.6 - 15 Feb 2011
	include	"macro.sm8"
	.info	"cp8 V4.9.10:"
	.info	" -l"
	.info
	.info	"cg8 V4.3.6:"
	.info
	switch	.bss
_count:
	ds.b	2
	xdef	_count
	scross	off
	switch	.text
_inc:
FL:
	.dstart	"t.c~inc:3-9"
OFST:	set	1
	push	a
	LDW	X , _count   ; comment dropped   
	incw	x
	ldw	_count,x
	ld	a,(OFST+0 , sp)
	jreq	L2
	clr	a
L2:	; comment after a label
L01:
	pop	a
	ret
	.scheck	_inc
FL:
_loop:
FL:
L4:
	btjf	_flags,#0,L4
VL:
L6:	ld	a,#' '	; split from its label
	call	c_smul
	jra	L4
FL:
	xref	_flags
	xref.b	c_x
	end
