; Block copies of 255 and more bytes: c_xymvx with A = 255 and with A = 0
; (256 bytes), c_xymvxl and
; c_yxmvxl with 300 bytes in X and the other address in c_x, c_yxmvfl from
; a far source in flash beyond 64 Kbytes. Each copy is summed; the bytes
; after each copy stay 0.
; REQUIRES: sstm8
; RUN: run8 %s -d sums:10 -d guard:6 | FileCheck %s
; CHECK: status 0x0000
; CHECK: sums: 7e 81 83 32 83 32 69 78 7f 80
; CHECK: guard: 00 00 00 00 00 00

	xdef	_main, sums, guard
	xref	c_xymvx, c_xymvxl, c_yxmvxl, c_yxmvfl
	xref.b	c_x, c_y

_main:
	ldw	x,#0			; source bytes 0, 1, 2, ... (mod 256)
1$:	ld	a,xl
	ld	(source,x),a
	incw	x
	cpw	x,#300
	jrne	1$
	ldw	x,#first
	ldw	y,#source
	ld	a,#255
	call	c_xymvx
	ldw	x,#first
	ldw	y,#255
	call	sum
	ldw	sums,x
	ldw	x,#second		; 300 bytes: source to second
	ldw	c_x,x
	ldw	y,#source
	ldw	x,#300
	call	c_xymvxl
	ldw	x,#second
	ldw	y,#300
	call	sum
	ldw	sums+2,x
	ldw	x,#second		; and second back to first
	ldw	c_x,x
	ldw	y,#first
	ldw	x,#300
	call	c_yxmvxl
	ldw	x,#first
	ldw	y,#300
	call	sum
	ldw	sums+4,x
	mov	c_x,#page(pattern)	; far flash to first
	ldw	x,#pattern
	ldw	c_x+1,x
	clr	c_y
	ldw	y,#first
	ldw	x,#300
	call	c_yxmvfl
	ldw	x,#first
	ldw	y,#300
	call	sum
	ldw	sums+6,x
	ldw	x,#third		; 256 bytes (A = 0): 1 ... 255, 0
	ldw	y,#source+1
	clr	a
	call	c_xymvx
	ldw	x,#third
	ldw	y,#256
	call	sum
	ldw	sums+8,x
	ldw	x,third+256
	ldw	guard+4,x
	ldw	x,first+300
	ldw	guard,x
	ldw	x,second+300
	ldw	guard+2,x
	clrw	x
	ret

; X := the sum of the Y bytes at X.
sum:	pushw	x
	clrw	x
	pushw	x
	ldw	x,(3,sp)
1$:	ld	a,(x)
	add	a,(2,sp)
	ld	(2,sp),a
	jrnc	2$
	inc	(1,sp)
2$:	incw	x
	decw	y
	jrne	1$
	popw	x
	addw	sp,#2
	ret

	switch	.bss
source:	ds.b	300
first:	ds.b	302
second:	ds.b	302
third:	ds.b	258
sums:	ds.b	10
guard:	ds.b	6

far:	section	.text,abs
	org	$10000
pattern:
	dcb.b	300,$5a
