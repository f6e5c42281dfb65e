; jp, jpf and call to a target within a byte's reach in the same section
; shorten into jra and callr; targets elsewhere or known only to the linker
; keep the long form. With -b nothing is shortened.
; RUN: ca8 -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -b -o %t.b.o %s && objdump8 %t.b.o | FileCheck --check-prefix=NOREL %s

	xref	ext
	jp	near		; 0000
	call	near		; 0002
	jpf	near		; 0004
	jp	ext		; 0006
	jp	$20		; 0009: absolute, from relocatable code
near:	ret			; 000c

; CHECK:      0000: 20 0a ad 08 20 06 cc 00 00 cc 00 20 81
; CHECK-NEXT: relocation 0x0007 marker type 15 -> symbol {{[0-9]+}} ext offset none
; CHECK-NEXT: relocation 0x0007 word type 1 -> symbol {{[0-9]+}} ext
; CHECK-NOT:  relocation

; NOREL:      0000: cc 00 10 cd 00 10 ac 10 00 10 cc 00 00 cc 00 20
; NOREL-NEXT: 0010: 81
