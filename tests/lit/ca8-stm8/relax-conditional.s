; A conditional branch out of reach becomes the opposite branch over a jump:
; jp with scross off (displacement 3), jpf with scross on (4). A later
; branch to the same target reuses that jump while it lies within reach, and
; so does a branch after an explicit jp to the target (scross off). btjt and
; btjf widen and reuse the same way.
; RUN: ca8 -o %t.o %s && objdump8 %t.o | FileCheck %s

	scross	off
	jrne	far		; 0000: jreq over jp far
	nop			; 0005
	jreq	far		; 0006: to the jp at 0002
	jp	far2		; 0008
	jrnh	far2		; 000b: to the jp at 0008
	ds.b	130
	scross	on
	jrc	far		; 0090: the jp at 0002 is out of reach: jrnc over jpf
	btjt	$5000,#7,far	; 0096: to the jpf at 0092
	ds.b	200
far:	nop			; 0163
far2:	nop

; CHECK:      0000: 27 03 cc 01 63 9d 27 fa cc 01 64 90 28 fa 00 00
; CHECK:      0090: 24 04 ac 63 01 63 72 0e 50 00 f7 00 00 00 00 00
; CHECK:      0160: 00 00 00 9d 9d
