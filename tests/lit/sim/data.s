; Initialised data and bss. The image loads the initial values of the data
; sections (page zero, .data and a section of the program's own) straight
; into RAM; the start-up code clears the bss sections (page zero, .bss and
; one of the program's own), whose RAM the simulator fills with noise. The
; program counts up in some of each and leaves the others alone.
; REQUIRES: sstm8
; RUN: run8 %s -d zcount:3 -d text:5 -d numbers:9 -d table:4 -d zclear:2 -d clear:4 -d own_clear:3 | FileCheck %s
; CHECK: status 0x0000
; CHECK-NEXT: cycles
; CHECK-NEXT: zcount: 06 11 22
; CHECK-NEXT: text: 68 65 6c 6c 6f
; CHECK-NEXT: numbers: 12 34 56 78 9a bc de f1 ab
; CHECK-NEXT: table: 07 07 07 08
; CHECK-NEXT: zclear: 00 01
; CHECK-NEXT: clear: 00 00 00 01
; CHECK-NEXT: own_clear: 00 00 02

	xdef	_main, zcount, text, numbers, table, zclear, clear, own_clear

_main:
	inc	zcount
	inc	table+3
	inc	numbers+8
	inc	zclear+1
	inc	clear+3
	inc	own_clear+2
	inc	own_clear+2
	clrw	x
	ret

	bsct
zcount:	dc.b	5, $11, $22

	switch	.data
text:	dc.b	"hello"
numbers:	dc.w	$1234
	dc.l	$56789abc
	dc.b	$de, $f1, $aa

own:	section	.data
table:	dcb.b	4, 7

	switch	.ubsct
zclear:	ds.b	2

	switch	.bss
clear:	ds.b	4

own_bss:	section	.bss
own_clear:	ds.b	3
