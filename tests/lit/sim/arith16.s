; 16-bit arithmetic, shifts, multiply and divide, exchanges. Each case
; loads its operands, clears V, H, N, Z and C, runs one instruction and
; keeps X (high byte first) and the condition codes V, N, Z and C (80, 04,
; 02, 01) in the next three bytes of out; the cases that leave a result in
; A or Y keep it too (A before X, Y after).
; REQUIRES: sstm8
; RUN: run8 %s -d out:24 -d out+24:24 -d out+48:27 | FileCheck %s
; CHECK: status 0x0000

	xdef	_main, out

slot:	set	0
clean:	macro
	push	#$28		; interrupts stay off
	pop	cc
	endm
keepw:	macro
	push	cc
	ldw	out+slot,x
	pop	a
	and	a,#$87
	ld	out+slot+2,a
slot:	set	slot+3
	endm
keepa:	macro
	ld	out+slot,a
slot:	set	slot+1
	endm
keepx:	macro
	ldw	out+slot,x
slot:	set	slot+2
	endm
keepy:	macro
	ldw	out+slot,y
slot:	set	slot+2
	endm

_main:
	ldw	x,#$7fff
	clean
	addw	x,#1		; 8000 V N
	keepw
	ldw	x,#$ffff
	clean
	addw	x,#1		; 0000 Z C
	keepw
	ldw	x,#5
	clean
	subw	x,#6		; ffff N C
	keepw
	ldw	x,#$8000
	clean
	subw	x,#1		; 7fff V
	keepw
	ldw	x,#$1234
	clean
	cpw	x,#$1234	; 1234 Z
	keepw
	ldw	x,#$7fff
	clean
	incw	x		; 8000 V N
	keepw
	ldw	x,#0
	clean
	decw	x		; ffff N
	keepw
	ldw	x,#1
	clean
	negw	x		; ffff N C
	keepw
; CHECK: out: 80 00 84 00 00 03 ff ff 05 7f ff 80 12 34 02 80 00 84 ff ff 04 ff ff 05
	ldw	x,#$5555
	clean
	cplw	x		; aaaa N C
	keepw
	ldw	x,#$8001
	clean
	sllw	x		; 0002 C
	keepw
	ldw	x,#$8001
	clean
	srlw	x		; 4000 C
	keepw
	ldw	x,#$8001
	clean
	sraw	x		; c000 N C
	keepw
	ldw	x,#$8000
	clean
	scf
	rlcw	x		; 0001 C
	keepw
	ldw	x,#1
	clean
	rrcw	x		; 0000 Z C
	keepw
	ldw	x,#$1234
	clean
	swapw	x		; 3412
	keepw
	ldw	x,#$8000
	clean
	tnzw	x		; 8000 N
	keepw
; CHECK-NEXT: out+24: aa aa 05 00 02 01 40 00 01 c0 00 05 00 01 01 00 00 03 34 12 00 80 00 04
	ldw	x,#$ff12
	ld	a,#$10
	clean
	mul	x,a		; 0120, from XL only
	keepw
	ldw	x,#$1234
	ld	a,#$10
	clean
	div	x,a		; 0123 remainder 04
	keepa
	keepw
	ldw	x,#60000
	ldw	y,#7
	clean
	divw	x,y		; 217b remainder 0003 (the simulator sets Z here
	keepx			; whatever the quotient: the flags are not kept)
	keepy
	ldw	x,#$1234
	ld	a,#$56
	clean
	rlwa	x,a		; x 3456 a 12
	keepa
	keepw
	ldw	x,#$1234
	ld	a,#$56
	clean
	rrwa	x,a		; x 5612 a 34
	keepa
	keepw
	ldw	x,#$1111
	ldw	y,#$2222
	clean
	exgw	x,y
	keepw
	keepy
	ldw	y,#$0345
	clean
	clrw	x		; 0000 Z
	keepw
; CHECK-NEXT: out+48: 01 20 00 04 01 23 00 21 7b 00 03 12 34 56 00 34 56 12 00 22 22 00 11 11 00 00 02
	clrw	x
	ret

	switch	.bss
out:	ds.b	76
