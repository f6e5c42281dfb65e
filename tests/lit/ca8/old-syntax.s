; -m, the old syntax: a name in the first column is a label without ":",
; "*" in the first column begins a comment, sections have numbers, byte
; items keep their low byte, ds takes 0, and quotes in macro arguments are
; plain text. -mi also makes every ":" label public.
; RUN: ca8 -m -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -mi -si -o %t.mi.o %s && objdump8 %t.mi.o | FileCheck --check-prefix=MI %s
; RUN: not ca8 -si -o %t.new.o %s 2>&1 | FileCheck --check-prefix=NEW %s

* a comment line in the old syntax
first	dc.b	300
	ds.b	0
colon:	dc.b	2
mydata	section	.data,5
	dc.b	3
	switch	.text
	dc.b	4
	section	5
	dc.b	5
arg	macro
	dc.b	\#
	endm
	arg	'a,b'
	bsct
	dc.b	6

; CHECK:      section 1 .text attributes 0x82 code,hilo size 3
; CHECK-NEXT:   0000: 2c 02 04
; CHECK:      section 2 .bsct attributes 0x0a zpage,hilo size 1
; CHECK-NEXT:   0000: 06
; CHECK:      section 3 mydata attributes 0x02 hilo size 3
; CHECK-NEXT:   0000: 03 05 02
; CHECK-NOT:  symbol

; MI: symbol {{[0-9]+}} colon value 0x00000001 flags 0x85 defined,public,code section 1
; MI-NOT: symbol

; Without -m the same lines are faults.
; NEW: :[[@LINE-28]]	unknown instruction first
