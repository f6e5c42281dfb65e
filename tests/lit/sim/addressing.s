; Every addressing-mode family: loads of A and of X and Y from constants in
; flash, stores of A, X and Y into RAM, and read-modify-write instructions
; on memory, each through immediate, short, long, indexed (none, short and
; long offset, X, Y and SP) and indirect (short and long pointer, plain and
; indexed) operands. Pointers in page zero select the short indirect forms;
; the others the long ones. The Y forms that exist only for X (ldw y,[long]
; and friends) run between two exgw x,y.
; REQUIRES: sstm8
; RUN: run8 %s -d in:15 -d words:24 -d dst:15 -d dst2:22 -d rmw:14 | FileCheck %s
; CHECK: status 0x0000

	xdef	_main, in, words, dst, dst2, rmw

slot:	set	0
keepa:	macro
	ld	in+slot,a
slot:	set	slot+1
	endm
wslot:	set	0
keepx:	macro
	ldw	words+wslot,x
wslot:	set	wslot+2
	endm
keepy:	macro
	ldw	words+wslot,y
wslot:	set	wslot+2
	endm

_main:
; Loads of A.
	ld	a,#$5a
	keepa
	ld	a,zv
	keepa
	ld	a,src+1
	keepa
	ldw	x,#src+2
	ld	a,(x)
	keepa
	ldw	x,#src
	ld	a,(3,x)
	keepa
	ldw	x,#4
	ld	a,(src,x)
	keepa
	ldw	y,#src+5
	ld	a,(y)
	keepa
	ldw	y,#src
	ld	a,(6,y)
	keepa
	ldw	y,#7
	ld	a,(src,y)
	keepa
	ld	a,[zptr.w]
	keepa
	ld	a,[lptr.w]
	keepa
	ldw	x,#10
	ld	a,([zbase.w],x)
	keepa
	ldw	x,#11
	ld	a,([lbase.w],x)
	keepa
	ldw	y,#12
	ld	a,([zbase.w],y)
	keepa
	push	#$5b
	ld	a,(1,sp)
	keepa
	pop	a
; CHECK: in: 5a a5 11 12 13 14 15 16 17 18 19 1a 1b 1c 5b

; Loads of X and Y.
	ldw	x,src+2
	keepx
	ldw	x,#src
	ldw	x,(4,x)
	keepx
	ldw	x,#6
	ldw	x,(src,x)
	keepx
	ldw	x,#src+8
	ldw	x,(x)
	keepx
	ldw	x,[zptr]
	keepx
	ldw	x,[lptr]
	keepx
	ldw	y,[zptr]
	keepy
	ldw	y,[lptr]
	keepy
	ldw	y,#10
	ldw	y,([lbase],y)
	keepy
	ldw	y,#src+12
	ldw	y,(y)
	keepy
	ldw	y,#$c0de
	pushw	y
	clrw	y
	ldw	x,(1,sp)
	keepx
	ldw	y,(1,sp)
	keepy
	popw	y
; CHECK-NEXT: words: 12 13 14 15 16 17 18 19 18 19 19 1a 18 19 19 1a 1a 1b 1c 1d c0 de c0 de

; Stores of A, and mov.
	ldw	x,#dst
	ld	a,#$d0
	ld	(x),a
	ld	a,#$d1
	ld	(1,x),a
	ldw	x,#2
	ld	a,#$d2
	ld	(dst,x),a
	ldw	y,#dst+3
	ld	a,#$d3
	ld	(y),a
	ldw	y,#dst
	ld	a,#$d4
	ld	(4,y),a
	ldw	y,#5
	ld	a,#$d5
	ld	(dst,y),a
	ld	a,#$d6
	ld	[zd6.w],a
	ld	a,#$d7
	ld	[ld7.w],a
	ldw	x,#8
	ld	a,#$d8
	ld	([zdst.w],x),a
	ldw	x,#9
	ld	a,#$d9
	ld	([ldst.w],x),a
	ldw	y,#10
	ld	a,#$da
	ld	([zdst.w],y),a
	push	#0
	ld	a,#$db
	ld	(1,sp),a
	clr	a
	pop	a
	ld	dst+11,a
	mov	dst+12,#$dc
	mov	zw,zv
	mov	dst+13,zw
	mov	dst+14,src+15
; CHECK-NEXT: dst: d0 d1 d2 d3 d4 d5 d6 d7 d8 d9 da db dc a5 1f

; Stores of X and Y.
	ldw	x,#dst2
	ldw	y,#$e0e1
	ldw	(x),y
	ldw	y,#$e2e3
	ldw	(2,x),y
	ldw	x,#4
	ldw	y,#$e4e5
	ldw	(dst2,x),y
	ldw	x,#$e6e7
	ldw	[zd2.w],x
	ldw	y,#$e8e9
	ldw	[ld2.w],y
	ldw	y,#dst2+10
	ldw	x,#$eaeb
	ldw	(y),x
	ldw	x,#$eced
	sub	sp,#2
	ldw	(1,sp),x
	popw	y
	ldw	dst2+12,y
	ldw	y,#14
	ldw	x,#$eeef
	ldw	([ldst2.w],y),x
	ldw	y,#16
	ldw	x,#$f0f1
	ldw	([zdst2.w],y),x
	ldw	x,#18
	ldw	y,#$f2f3
	ldw	([zdst2.w],x),y
	ldw	x,#20
	ldw	y,#$f4f5
	ldw	([ldst2.w],x),y
; CHECK-NEXT: dst2: e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 ea eb ec ed ee ef f0 f1 f2 f3 f4 f5

; Read-modify-write on memory.
	mov	rmw,#1
	inc	rmw
	mov	rmw+1,#$0f
	ldw	x,#rmw+1
	swap	(x)
	mov	rmw+2,#5
	ldw	x,#rmw
	neg	(2,x)
	mov	rmw+3,#$55
	ldw	x,#3
	cpl	(rmw,x)
	mov	rmw+4,#$81
	ldw	y,#rmw+4
	srl	(y)
	mov	rmw+5,#$41
	ldw	y,#rmw
	sll	(5,y)
	mov	rmw+6,#$10
	ldw	y,#6
	dec	(rmw,y)
	push	#$7f
	inc	(1,sp)
	pop	a
	ld	rmw+7,a
	mov	rmw+8,#3
	dec	[zr8.w]
	mov	rmw+9,#9
	inc	[lr9.w]
	mov	rmw+10,#1
	ldw	x,#10
	neg	([zrb.w],x)
	mov	rmw+11,#$77
	ldw	x,#11
	clr	([lrb.w],x)
	mov	rmw+12,#$f0
	ldw	y,#12
	cpl	([zrb.w],y)
	mov	zr,#$fe
	inc	zr
	ld	a,zr
	ld	rmw+13,a
; CHECK-NEXT: rmw: 02 f0 fb aa 40 82 0f 80 02 0a ff 00 0f ff
	clrw	x
	ret

src:	dc.b	$10,$11,$12,$13,$14,$15,$16,$17,$18,$19,$1a,$1b,$1c,$1d,$1e,$1f

	bsct
zv:	dc.b	$a5
zptr:	dc.w	src+8
zbase:	dc.w	src
zd6:	dc.w	dst+6
zdst:	dc.w	dst
zd2:	dc.w	dst2+6
zdst2:	dc.w	dst2
zr8:	dc.w	rmw+8
zrb:	dc.w	rmw

	switch	.ubsct
zw:	ds.b	1
zr:	ds.b	1

	switch	.data
lptr:	dc.w	src+9
lbase:	dc.w	src
ld7:	dc.w	dst+7
ldst:	dc.w	dst
ld2:	dc.w	dst2+8
ldst2:	dc.w	dst2
lr9:	dc.w	rmw+9
lrb:	dc.w	rmw

	switch	.bss
in:	ds.b	15
words:	ds.b	24
dst:	ds.b	15
dst2:	ds.b	22
rmw:	ds.b	14
