; The macro file of compiled code: btst copies a bit into the carry, by
; address and bit number or by a bit symbol, and leaves every register
; alone; scm gives the carry set while the interrupts are masked and clear
; while they are not (level 0, I1 and I0 clear); sci reads the interrupt
; line, which the simulator keeps high. Local labels around the calls stay
; in one scope.
; REQUIRES: sstm8
; RUN: run8 %s -d out:3 | FileCheck %s
; CHECK: status 0x0000
; CHECK: out: 14 05 5a

	include	"macro.sm8"
	xdef	_main, out
flag:	equ	bits:6
_main:
	mov	bits,#$48
	ld	a,#$5a
	clrw	x
	btst	bits,#3
	rlcw	x		; 1
	btst	bits,#2
	rlcw	x		; 0
10$:	btst	flag
	rlcw	x		; 1
	btst	bits,#7
	rlcw	x		; 0
	tnzw	x
	jreq	10$		; not taken; the label is still in scope
	btst	bits,#0
	rlcw	x		; 0
	ld	a,xl
	ld	out,a		; 10100
	ld	a,#$5a
	clrw	x
	scm
	rlcw	x		; masked at reset: 1
	push	#0
	pop	cc
	scm
	rlcw	x		; 0
	sim
	sci
	rlcw	x		; 1
	exg	a,xl
	ld	out+1,a
	exg	a,xl
	ld	out+2,a
	clrw	x
	ret

	switch	.bss
bits:	ds.b	1
out:	ds.b	3
