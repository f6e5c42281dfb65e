; In an absolute section (-a) the first org sets the base and later ones
; are addresses too; labels there are absolute. Elsewhere org is an offset.
; RUN: ca8 -a -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -si -o %t.rel.o %s && objdump8 %t.rel.o | FileCheck --check-prefix=REL %s

	org	$8000
start:	dc.b	1
	org	$8004
	dc.w	start,*
	even

; CHECK:      section 1 .text attributes 0x92 code,abs,hilo size 8 base 0x8000
; CHECK-NEXT:   0000: 01 00 00 00 80 00 80 06
; CHECK-NOT:  relocation
; REL: section 1 .text attributes 0x82 code,hilo size 32776 base 0x0
; REL: relocation 0x8004 word type 1 -> section 1 .text
; REL: relocation 0x8006 word type 1 -> section 1 .text
