; Code and constants beyond the first 64 Kbytes, reached through 24-bit
; addresses: ldf with extended, indexed and indirect operands, ldf stores
; into RAM (page 0) direct and through a far pointer, callf direct and
; through a far pointer, jpf, retf.
; A 32-Kbyte section of filler pushes the section far past 0x10000, so the
; page() relocations of those operands and of the pointers in RAM (bytes
; made with page(), high() and low(), a word with page()) carry a page of 1.
; REQUIRES: sstm8
; RUN: run8 %s -s fdata -s fdata3 -s ffunc2 -d out:16 -d fptr:6 -d pgw:2 -d out2:3 | FileCheck %s
; CHECK: status 0x0000
; CHECK: fdata at 0x{{[0-9a-f]+}} 01 [[HIGH:[0-9a-f]{2}]] [[LOW:[0-9a-f]{2}]]
; CHECK-NEXT: fdata3 at 0x{{[0-9a-f]+}} 01 [[HIGH3:[0-9a-f]{2} [0-9a-f]{2}]]
; CHECK-NEXT: ffunc2 at 0x{{[0-9a-f]+}} 01 [[FUNC2:[0-9a-f]{2} [0-9a-f]{2}]]

	xdef	_main, out, out2, fptr, pgw, fdata, fdata3, ffunc2

_main:
	ldf	a,fdata
	ld	out,a
	ldw	x,#1
	ldf	a,(fdata,x)
	ld	out+1,a
	ldw	y,#2
	ldf	a,(fdata,y)
	ld	out+2,a
	ldf	a,[fptr.e]
	ld	out+3,a
	ldw	x,#1
	ldf	a,([fptr.e],x)
	ld	out+4,a
	ldw	y,#2
	ldf	a,([fptr.e],y)
	ld	out+5,a
	ld	a,#$5c
	ldf	out+6,a
	ldw	x,#7
	ld	a,#$5d
	ldf	(out,x),a
	ld	a,#$5e
	ldf	[rptr.e],a
	ldw	x,#1
	ld	a,#$5f
	ldf	([rptr.e],x),a
	ldw	y,#2
	ld	a,#$60
	ldf	([rptr.e],y),a
	callf	ffunc
	ld	out+8,a
	callf	[fcode.e]
	ld	out+9,a
	jpf	fjump
back:	ld	a,#page(fdata)
	ld	out+12,a
	ld	a,#high(fdata)
	ld	out+13,a
	ld	a,#low(fdata)
	ld	out+14,a
	clrw	x
	ret
; CHECK: out: a0 a1 a2 a3 a4 a5 5c 5d f1 f2 11 00 01 [[HIGH]] [[LOW]] 00
; CHECK-NEXT: fptr: 01 [[HIGH3]] 01 [[FUNC2]]
; CHECK-NEXT: pgw: 00 01
; CHECK-NEXT: out2: 5e 5f 60

pad:	section	.text
	ds.b	$8000

far:	section	.text
fdata:	dc.b	$a0,$a1,$a2
fdata3:	dc.b	$a3,$a4,$a5,$a6
ffunc:	ld	a,#$f1
	retf
ffunc2:	ld	a,#$f2
	retf
fjump:	mov	out+10,#$11
	jpf	back

	switch	.data
fptr:	dc.b	page(fdata+3), high(fdata+3), low(fdata+3)	; fdata3
fcode:	dc.b	page(ffunc2), high(ffunc2), low(ffunc2)
rptr:	dc.b	page(out2), high(out2), low(out2)
pgw:	dc.w	page(fdata)

	switch	.bss
out:	ds.b	16
out2:	ds.b	3
