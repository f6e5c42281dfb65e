; What the loader writes into relocated fields, read back from the
; simulator's memory: words with positive and negative addends and against
; a symbol of another file, the same words low byte first in a section
; without hilo, longs, the bytes of high(), low() and page() in data and in
; immediate operands, bytes and words against a zero-page symbol, and a
; compare with a relocated immediate word. The expected
; values come from the addresses that the run prints.
; REQUIRES: sstm8
; RUN: run8 %s -s tab -s tab5 -s tabm2 -s tab256 -s zv -s __halt -d words:8 -d lo_words:4 -d longs:8 -d bytes:7 -d imm:7 | FileCheck %s
; CHECK:      tab at 0x{{[0-9a-f]+}} 00 [[TABH:[0-9a-f]{2}]] [[TABL:[0-9a-f]{2}]]
; CHECK-NEXT: tab5 at 0x{{[0-9a-f]+}} 00 [[#%.2x,TAB5H:]] [[#%.2x,TAB5L:]]
; CHECK-NEXT: tabm2 at 0x{{[0-9a-f]+}} 00 [[TABM2:[0-9a-f]{2} [0-9a-f]{2}]]
; CHECK-NEXT: tab256 at 0x{{[0-9a-f]+}} 00 [[TAB256H:[0-9a-f]{2}]]
; CHECK-NEXT: zv at 0x{{[0-9a-f]+}} 00 00 [[ZV:[0-9a-f]{2}]]
; CHECK-NEXT: __halt at 0x{{[0-9a-f]+}} 00 [[#%.2x,HALTH:]] [[#%.2x,HALTL:]]
; CHECK-NEXT: words: [[TABH]] [[TABL]] [[#%.2x,TAB5H]] [[#%.2x,TAB5L]] [[TABM2]] [[#%.2x,HALTH]] [[#%.2x,HALTL+1]]
; CHECK-NEXT: lo_words: [[#%.2x,TAB5L]] [[#%.2x,TAB5H]] [[#%.2x,TAB5L]] [[#%.2x,TAB5H-1]]{{$}}
; CHECK-NEXT: longs: 00 00 [[TABH]] [[TABL]] 00 01 [[TABH]] [[TABL]]
; CHECK-NEXT: bytes: [[TABH]] [[TABL]] 00 [[TAB256H]] [[ZV]] 77 00
; CHECK-NEXT: imm: [[TABH]] [[TABL]] 77 [[TABH]] 00 [[ZV]] 01

	xdef	_main, tab, tab5, tabm2, tab256, zv, words, lo_words, longs, bytes, imm
	xref	__halt

tab5:	equ	tab+5
tabm2:	equ	tab-2
tab256:	equ	tab+$100

_main:
	ld	a,#high(tab)
	ld	imm,a
	ld	a,#low(tab)
	ld	imm+1,a
	ld	a,zv
	ld	bytes+5,a
	ldw	x,#1
	ld	a,(zv-1,x)	; a short offset against page zero
	ld	imm+2,a
	push	#high(tab)
	pop	imm+3
	ldw	x,#zv		; a word against page zero
	ldw	imm+4,x
	ldw	x,#tab
	cpw	x,#tab
	jrne	1$
	mov	imm+6,#1
1$:	clrw	x
	ret

; Fillers keep the bytes of the addresses apart from 0.
	switch	.data
	ds.b	$123
tab:	dc.b	1, 2, 3, 4
words:	dc.w	tab, tab+5, tab-2, __halt+1
longs:	dc.l	tab, tab+$10000
bytes:	dc.b	high(tab), low(tab), page(tab), high(tab+$100), zv, 0, 0

lohi:	section	.data,-hilo
lo_words:	dc.w	tab+5, tab+5-$100

	bsct
	ds.b	$2a
zv:	dc.b	$77

	switch	.bss
imm:	ds.b	7
