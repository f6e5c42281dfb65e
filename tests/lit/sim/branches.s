; Branches. First every condition, taken or not, from condition codes set
; by hand (V 80, H 10, N 04, Z 02, C 01; the interrupt mask 28 stays): each
; case keeps 1 when its branch was taken, else 0. Then branches whose target
; lies beyond a byte's reach, 200 bytes of filler away: conditional branches
; widened into the opposite condition over a jpf (or a jp with scross off),
; a second branch to the same target that jumps to the first one's jump,
; jra widened into jpf or jp, callr into call, btjt and btjf widened like
; conditional branches (over a jp with scross off), a condition with a
; prefix widened; and near jp and call shortened into jra and callr.
; Each of those keeps its number in wide when it went the right way.
; REQUIRES: sstm8
; RUN: run8 %s -d taken:28 -d wide:14 | FileCheck %s
; CHECK: status 0x0000

	xdef	_main, taken, wide

slot:	set	0
case:	macro			; \1 the condition codes, \2 the branch
	clr	a
	push	#\1
	pop	cc
	\2	t\@
	jra	s\@
t\@:	ld	a,#1
s\@:	ld	taken+slot,a
slot:	set	slot+1
	endm

_main:
	case	$28,jreq
	case	$2a,jreq
	case	$28,jrne
	case	$2a,jrne
	case	$29,jrc
	case	$28,jrnc
	case	$29,jrult
	case	$29,jruge
	case	$2c,jrmi
	case	$2c,jrpl
	case	$a8,jrv
	case	$a8,jrnv
	case	$28,jrsgt
	case	$2c,jrsgt
	case	$2c,jrslt
	case	$ac,jrslt
	case	$a8,jrsge
	case	$2a,jrsle
	case	$28,jrsle
	case	$28,jrugt
	case	$29,jrugt
	case	$2a,jrule
	case	$38,jrh
	case	$38,jrnh
	case	$28,jrm
	case	$28,jrnm
	case	$28,jrt
	case	$28,jrf
; CHECK: taken: 00 01 01 00 01 01 01 00 01 00 01 00 01 00 01 00 00 01 00 01 00 01 01 00 01 00 01 00

	clr	a
	inc	a
	jrne	far1		; taken
	mov	wide,#$ee
back1:	clr	a
	jrne	far2		; not taken: falls through
	mov	wide+1,#1
	inc	a
	jrne	far2		; taken, through the jpf just above
	mov	wide+2,#$ee
back2:	jra	far3
back3:	scross	off
	jra	far4
back4:	clr	a
	jreq	far5
	scross	on
back5:	callr	far6
	ld	wide+6,a
	btjt	bits,#3,far7	; taken
	mov	wide+7,#$ee
back7:	btjf	bits,#3,far8	; not taken
	mov	wide+8,#8
	jp	near9
	mov	wide+9,#$ee
near9:	mov	wide+9,#9
	call	near10
	ld	wide+10,a
	scross	off
	btjt	bits,#3,far12	; taken, over a jp
	scross	on
	mov	wide+12,#$ee
back12:	push	#$38		; H
	pop	cc
	jrh	far13		; a prefixed condition (90 29), widened
	mov	wide+13,#$ee
back13:	jra	tail
near10:	ld	a,#10
	ret

	ds.b	200		; never run

far1:	mov	wide,#1
	jra	back1
far2:	mov	wide+2,#2
	jra	back2
far3:	mov	wide+3,#3
	jra	back3
far4:	mov	wide+4,#4
	jra	back4
far5:	mov	wide+5,#5
	jra	back5
far6:	ld	a,#6
	ret
far7:	mov	wide+7,#7
	jra	back7
far8:	mov	wide+8,#$ee
	jra	tail
far12:	mov	wide+12,#12
	jra	back12
far13:	mov	wide+13,#13
	jra	back13
tail:	mov	wide+11,#11
	clrw	x
	ret
; CHECK-NEXT: wide: 01 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d

	switch	.data
bits:	dc.b	$08

	switch	.bss
taken:	ds.b	28
wide:	ds.b	14
