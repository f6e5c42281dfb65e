; Repeat blocks: counted, over a list (positional or named), empty ones,
; nesting, rexit, and their rounds' expansion numbers.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s

	repeat	3
	dc.b	$AA
	endr
; CHECK: 0000: aa aa aa
	irp	7,8,9
	dc.b	\1
	endr
; CHECK-SAME: 07 08 09
	irp	\val $11,$22
	dc.b	\val,\#
	endr
; CHECK-SAME: 11 01 22 01
	repeat	0
	dc.b	$BB
	endr
	irp
	dc.b	$BC
	endr
; Each round is an expansion of its own: \@ differs, so the label is new.
	repeatl	1,2
\@r:	dc.b	\1
	endr
; CHECK-SAME: 01 02
; Nested blocks; rexit leaves the block at once.
	repeat	2
	repeat	2
	dc.b	$CC
	endr
	dc.b	$DD
	endr
; CHECK-SAME: cc cc dd cc
; CHECK-NEXT: 0010: cc dd
cnt:	set	0
	repeat	10
cnt:	set	cnt+1
	if	cnt = 3
	rexit
	endif
	dc.b	cnt
	endr
; rexit left the block after its line; the open if went with it.
; CHECK-SAME: 01 02
; CHECK-NOT: 03
