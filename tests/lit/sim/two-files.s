; Two object files: calls into the other file (call, callr that the
; assembler widens because its target is external, call through a pointer
; that the loader completes), into a second code section of each file, a
; jump back from the other file, and data of one file read by the other,
; with offsets.
; REQUIRES: sstm8
; RUN: ca8 -o %t.lib.o %S/Inputs/two-files-lib.s
; RUN: ca8 -o %t.o %s
; RUN: run8 %t.o %t.lib.o -d out:7 | FileCheck %s
; CHECK: status 0x0000
; CHECK: out: 2a 22 22 33 03 07 10

	xdef	_main, _finish, shared, out
	xref	_twice, _third, _readshared, table

_main:
	ld	a,#21
	call	_twice
	ld	out,a
	ldw	x,table+2
	ldw	out+1,x
	call	helper
	ld	out+3,a
	callr	_third
	ld	out+4,a
	mov	shared,#5
	call	_readshared	; comes back through _finish
	ld	out+5,a
	.scheck	_twice		; markers for a linker: the loader passes them over
	.scheck	helper+1
	ld	a,#8
	call	[twice_ptr.w]
	ld	out+6,a
	clrw	x
	ret

_finish:
	inc	a
	ret

helpers:	section	.text
helper:	ld	a,#$33
	ret

	switch	.data
twice_ptr:	dc.w	_twice

	switch	.bss
shared:	ds.b	1
out:	ds.b	7
