; A relative branch whose target is out of a byte's reach, or known only to
; the linker, widens: jra into jpf (scross on, the default) or jp (scross
; off), callr into call. Jumps and calls made so carry the marker entry for
; the linker; jpf carries a page byte and a word. With -b nothing widens.
; RUN: ca8 -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: not ca8 -b -o %t.b.o %s 2>&1 | FileCheck --check-prefix=NOREL %s
; RUN: not test -e %t.b.o

	xref	ext
	jra	far
; NOREL:      relax-widen.s:[[@LINE-1]]{{[[:space:]]}}value too large
	scross	off
	jra	far
; NOREL-NEXT: relax-widen.s:[[@LINE-1]]{{[[:space:]]}}value too large
	callr	far
; NOREL-NEXT: relax-widen.s:[[@LINE-1]]{{[[:space:]]}}value too large
	jra	ext
; NOREL-NEXT: relax-widen.s:[[@LINE-1]]{{[[:space:]]}}bad relocatable expression
back:	ds.b	200
far:	jra	back
; NOREL-NEXT: relax-widen.s:[[@LINE-1]]{{[[:space:]]}}value too large
	jra	*
; NOREL-NOT: error

; jpf far, jp far, call far, jp ext; at far (0xd5) jp back, then jra * stays.
; CHECK:      0000: ac d5 00 d5 cc 00 d5 cd 00 d5 cc 00 00 00 00 00
; CHECK:      00d0: 00 00 00 00 00 cc 00 0d 20 fe
; CHECK-NEXT: relocation 0x0001 page type 6 -> section 1 .text
; CHECK-NEXT: relocation 0x0002 word type 1 -> section 1 .text
; CHECK-NEXT: relocation 0x0005 marker type 15 -> section 1 .text offset 0x000000d5
; CHECK-NEXT: relocation 0x0005 word type 1 -> section 1 .text
; CHECK-NEXT: relocation 0x0008 marker type 15 -> section 1 .text offset 0x000000d5
; CHECK-NEXT: relocation 0x0008 word type 1 -> section 1 .text
; CHECK-NEXT: relocation 0x000b marker type 15 -> symbol {{[0-9]+}} ext offset none
; CHECK-NEXT: relocation 0x000b word type 1 -> symbol {{[0-9]+}} ext
; CHECK-NEXT: relocation 0x00d6 marker type 15 -> section 1 .text offset 0x0000000d
; CHECK-NEXT: relocation 0x00d6 word type 1 -> section 1 .text
