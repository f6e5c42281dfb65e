; Relative branches at the edge of their reach, and landing where they
; should. Backward displacements of -128 stay short and -129 widen. A
; forward target is first judged in the previous pass's layout, in which
; the branch was still wide: a conditional branch over 123 bytes becomes
; short, one over 124 stays widened (jrne over a jpf). The bytes in between
; are invalid instructions, so a branch that lands anywhere else stops the
; run; the code around the edges moves by jp (x), which is never relaxed.
; REQUIRES: sstm8
; RUN: run8 %s -d out:4 | FileCheck %s
; RUN: ca8 -o %t.o %s && objdump8 %t.o | FileCheck --check-prefix=FORMS %s
; CHECK: status 0x0000
; CHECK: out: 01 02 03 04

; jreq +123 short (27 7b); jreq +124 widened (26 04 ac).
; FORMS:      0000: 4f 27 7b 75
; FORMS:      0080: 00 00 4f 26 04 ac
; jra -128 short (20 80); jra -129 widened (ac).
; FORMS:      0180: {{.*}} 75 20 80 35 04 00
; FORMS:      0200: {{.*}} 75 ac

	xdef	_main, out

_main:
	clr	a
	jreq	f123
	dcb.b	123,$75
f123:	mov	out,#1
	clr	a
	jreq	f124
	dcb.b	124,$75
f124:	mov	out+1,#2
	ldw	x,#setup128
	jp	(x)

b128:	mov	out+2,#3	; 4 bytes
	ldw	x,#after128	; 3 bytes
	jp	(x)		; 1 byte
	dcb.b	118,$75
setup128:	jra	b128
after128:
b129:	mov	out+3,#4
	ldw	x,#done
	jp	(x)
	dcb.b	119,$75
setup129:	jra	b129

done:	clrw	x
	ret

	switch	.bss
out:	ds.b	4
