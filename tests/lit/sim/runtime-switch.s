; The switch routines of the run-time library jump to the case and drop
; their return address: the case returns to the caller of the dispatch.
; c_jctab and c_jstab index a table of label offsets after the call (labels
; before and after the table), d_jctab and d_jstab the same after callf;
; c_jltab and d_jltab search a table of longs at X for c_lreg (the first
; and the last value, one that differs from a value only in its top byte,
; the default, and a table without entries).
; REQUIRES: sstm8
; RUN: run8 %s -d out:18 | FileCheck %s
; CHECK: status 0x0000
; CHECK: out: 10 12 1f 10 12 1f 1f 11 21 22 23 2d 21 22 2d 2d 2d 2d

	xdef	_main, out
	xref	c_jctab, c_jstab, c_jltab, d_jctab, d_jstab, d_jltab
	xref.b	c_lreg

; Dispatch \2 with \1 and keep the case's A in out+\3.
byte:	macro
	ld	a,#\1
	call	\2
	ld	out+\3,a
	endm
word:	macro
	ldw	x,#\1
	call	\2
	ld	out+\3,a
	endm
long:	macro
	ldw	x,#\1
	ldw	c_lreg,x
	ldw	x,#\2
	ldw	c_lreg+2,x
	call	\3
	ld	out+\4,a
	endm

; The table of offsets after a dispatch's call.
cases:	macro
\@t:	dc.w	c0-\@t, c1-\@t, c2-\@t, before-\@t
	endm

_main:
	byte	0,near_char,0
	byte	2,near_char,1
	byte	3,near_char,2
	word	0,near_word,3
	word	2,near_word,4
	word	3,near_word,5
	byte	3,far_char,6
	word	1,far_word,7
	long	0,5,near_long,8
	long	$8000,5,near_long,9
	long	$ffff,$ffff,near_long,10
	long	$0100,5,near_long,11
	long	0,5,far_long,12
	long	$8000,5,far_long,13
	long	$ffff,$fffe,far_long,14
	long	$0100,5,far_long,15
	long	0,5,near_empty,16
	long	0,5,far_empty,17
	clrw	x
	ret

before:	ld	a,#$1f
	ret
near_char:
	call	c_jctab
	cases
near_word:
	call	c_jstab
	cases
far_char:
	callf	d_jctab
	cases
far_word:
	callf	d_jstab
	cases
c0:	ld	a,#$10
	ret
c1:	ld	a,#$11
	ret
c2:	ld	a,#$12
	ret

near_long:
	ldw	x,#values
	call	c_jltab
far_long:
	ldw	x,#values
	callf	d_jltab
near_empty:
	ldw	x,#empty
	call	c_jltab
far_empty:
	ldw	x,#empty
	callf	d_jltab
l1:	ld	a,#$21
	ret
l2:	ld	a,#$22
	ret
l3:	ld	a,#$23
	ret
default:
	ld	a,#$2d
	ret
values:	dc.w	3
	dc.l	5
	dc.w	l1
	dc.l	$80000005
	dc.w	l2
	dc.l	$ffffffff
	dc.w	l3
	dc.w	default
empty:	dc.w	0
	dc.w	default

	switch	.bss
out:	ds.b	18
