; Constants, storage and the location: dc, dcb, ds, even, align, org,
; offset, base, save and restore.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -si -f0x99 -o %t.fill.o %s && objdump8 %t.fill.o | FileCheck --check-prefix=FILL %s

; CHECK: section 1 .text attributes 0x82 code,hilo size 64
; A word or long string ends on an item boundary; a shorter one is a
; character constant. Byte items: strings, values, "low" of a word.
; CHECK-NEXT: 0000: 00 61 62 63 00 00 61 62 00 00 00 61 62 63 64 65
	dc.w	"abc"
	dc.l	"ab"
	dc.l	"abcde"
; CHECK-NEXT: 0010: 68 69 ff 34 12 34 12 34 00 01 00 00 00 02 00 00
	DC.B	"hi",-1,<$1234
	dcb.w	2,$1234
	fdb	1
	dc.l	2
; ds fills, even and align pad (align with its own fill), org moves on.
; CHECK-NEXT: 0020: 00 00 00 00 00 ff ff ff 00 00 00 00 00 00 00 00
	ds.b	1
	ds.w	1
	ds.l	0+1-1+1/1
	align	4,-1
	org	$30
; CHECK-NEXT: 0030: 55 55 55 00 02 03 12 03 05 00 00 00 00 00 00 00
	dcb	3,$55
here:	dc.b	*-here
; A structure of offsets: its labels are absolute, and dc leaves it.
	offset	2
fld1:	ds.b	1
fld2:	ds.w	1
	dc.b	fld1,fld2
; The default base and the base of base's own operand.
	base	16
	dc.b	12
	base	%10
	dc.b	11
	base	1010b
; A section stack: .data is current again after restore.
	switch	.data
	save
	switch	.bsct
	dc.b	9
	restore
	dc.b	8
	switch	.text
	dc.b	5
	align	16
; CHECK: section 2 .data attributes 0x02 hilo size 1
; CHECK-NEXT: 0000: 08
; CHECK-NOT: relocation
; CHECK: section 3 .bsct attributes 0x0a zpage,hilo size 1
; CHECK-NEXT: 0000: 09

; -f gives the fill byte of ds, align, even, org and string padding.
; FILL: 0000: 99 61 62 63 00 00 61 62 99 99 99 61 62 63 64 65
; FILL: 0010: 68 69 ff 34 12 34 12 34 00 01 00 00 00 02 99 99
; FILL: 0020: 99 99 99 99 99 ff ff ff 99 99 99 99 99 99 99 99
; FILL: 0030: 55 55 55 00 02 03 12 03 05 99 99 99 99 99 99 99
