; Bit instructions on memory (set, reset, complement, copy of carry, test
; and branch), transfers between registers and their halves, exchanges,
; the stack pointer and the stack, word arithmetic with memory and stack
; operands, the Y forms of multiply and divide, and indirect jumps and
; calls through X, Y, offsets and pointers.
; REQUIRES: sstm8
; RUN: run8 %s -d bits:5 -d regs:20 -d stack:12 -d words:14 -d jumps:6 | FileCheck %s
; CHECK: status 0x0000

	xdef	_main, bits, regs, stack, words, jumps

_main:
; Bits of a byte in RAM that starts as f0.
	bset	bits,#0
	bres	bits,#7
	bcpl	bits,#2
	scf
	bccm	bits,#3
	rcf
	bccm	bits,#6		; 3d
	clr	a
	btjt	bits,#0,1$	; taken
	ld	a,#$ee
1$:	ld	bits+1,a
	btjf	bits,#1,2$	; taken
	ld	a,#$ee
2$:	ld	bits+2,a
	ld	a,#1
	btjt	bits,#1,3$	; not taken
	ld	a,#2
3$:	ld	bits+3,a
	ld	a,#1
	btjf	bits,#0,4$	; not taken, and C is the bit
	ld	a,#0
	adc	a,#3
4$:	ld	bits+4,a
; CHECK: bits: 3d 00 00 02 04

; Register halves and exchanges.
	ldw	x,#$1234
	ld	a,xh
	ld	regs,a
	ld	a,xl
	ld	regs+1,a
	ld	a,#$56
	ld	xh,a
	ld	a,#$78
	ld	xl,a
	ldw	regs+2,x	; 5678
	ldw	y,#$9abc
	ld	a,yh
	ld	regs+4,a
	ld	a,yl
	ld	regs+5,a
	ld	a,#$de
	ld	yh,a
	ldw	regs+6,y	; debc
	ld	a,#$11
	exg	a,xl
	ld	regs+8,a	; 78
	ldw	regs+9,x	; 5611
	ld	a,#$22
	exg	a,yl
	ld	regs+11,a	; bc
	ldw	regs+12,y	; de22
	mov	regs+14,#$33
	ld	a,#$44
	exg	a,regs+14	; memory 44, a 33
	ld	regs+15,a
	ldw	x,y
	ldw	regs+16,x	; de22
	ldw	x,#$4321
	ldw	y,x
	ldw	regs+18,y	; 4321
; CHECK-NEXT: regs: 12 34 56 78 9a bc de bc 78 56 11 bc de 22 44 33 de 22 43 21

; The stack: _main starts with the return address just below the top.
	ldw	x,sp
	ldw	stack,x		; 17fd
	sub	sp,#4
	ldw	y,sp
	ldw	stack+2,y	; 17f9
	addw	sp,#4
	ldw	y,#$1700
	ldw	x,sp
	ldw	sp,y
	pushw	x		; the old stack pointer, on the new stack
	ldw	y,sp
	ldw	stack+4,y	; 16fe
	popw	y
	ldw	sp,y
	ldw	stack+6,y	; 17fd again
	push	#$bb
	pop	a
	ld	stack+8,a
	mov	stack+9,#$aa
	push	stack+9
	pop	stack+10
	push	#$29		; interrupts off, carry
	pop	cc
	push	cc
	pop	a
	ld	stack+11,a
; CHECK-NEXT: stack: 17 fd 17 f9 16 fe 17 fd bb aa aa 29

; Words with memory and stack operands.
	ldw	x,#$1000
	addw	x,w234		; 1234
	ldw	y,#$0100
	pushw	y
	addw	x,(1,sp)	; 1334
	ldw	words,x
	subw	x,w234		; 1100
	subw	x,(1,sp)	; 1000
	ldw	words+2,x
	ldw	y,#$2000
	addw	y,w234		; 2234
	addw	y,(1,sp)	; 2334
	subw	y,#$0300	; 2034
	ldw	words+4,y
	subw	y,w234		; 1e00
	subw	y,(1,sp)	; 1d00
	ldw	words+6,y
	popw	y
	ldw	y,#w234
	ldw	x,#$0234
	cpw	x,(y)		; equal: 1
	ld	a,#0
	jrne	5$
	inc	a
5$:	ld	words+8,a
	ldw	y,#$ff04
	ld	a,#$30
	mul	y,a		; 00c0
	ldw	words+9,y
	ld	a,#$10
	div	y,a		; 000c remainder 0
	ld	a,#$bb
	rrwa	y,a		; y bb00, a 0c
	ldw	words+11,y
	ld	words+13,a
; CHECK-NEXT: words: 13 34 10 00 20 34 1d 00 01 00 c0 bb 00 0c

; Indirect jumps and calls.
	ldw	x,#sub1
	call	(x)
	ld	jumps,a
	ldw	y,#sub2
	call	(y)
	ld	jumps+1,a
	clrw	x
	call	(sub3,x)
	ld	jumps+2,a
	ldw	x,#back
	jp	(x)
	ld	a,#$ee
back:	call	[zsub.w]
	ld	jumps+3,a
	jp	[lcont.w]
	ld	a,#$ee
cont:	ld	a,#5
	ld	jumps+4,a
	ldw	y,#2
	call	(subs-2,y)
	ld	jumps+5,a
	clrw	x
	ret
; CHECK-NEXT: jumps: 01 02 03 04 05 06

sub1:	ld	a,#1
	ret
sub2:	ld	a,#2
	ret
sub3:	ld	a,#3
	ret
sub4:	ld	a,#4
	ret
subs:	ld	a,#6
	ret
w234:	dc.w	$0234

	bsct
zsub:	dc.w	sub4

	switch	.data
bits:	dc.b	$f0
	ds.b	4
lcont:	dc.w	cont

	switch	.bss
regs:	ds.b	20
stack:	ds.b	12
words:	ds.b	14
jumps:	ds.b	6
