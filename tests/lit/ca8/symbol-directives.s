; Symbols from equ, set, #define, lit and bit definitions, and the public
; and external names of xdef, xref and xbit; -pe makes equates public.
; RUN: ca8 -si -o %t.o %s && objdump8 %t.o | FileCheck %s
; RUN: ca8 -si -pe -o %t.pe.o %s && objdump8 %t.pe.o | FileCheck --check-prefix=PE %s

	xdef	start,pub
	xref	ext
	xref.b	zext
	xref.l	lext
	xbit	bext
	xbit.b	zbext
start:	dc.b	1
pub:	equ	start+1
abs1:	equ	$1234
cnt:	set	1
cnt:	set	cnt+1
	dc.b	cnt
#define	CDEF	10L
#define	ONE
	dc.b	CDEF,ONE
flag:	equ	$5000:3
alias:	equ	ext+2
	dc.w	ext,lext,alias
	dc.b	zext,zbext
	dc.w	bext
txt:	lit	"3+4"
	dc.b	txt*2,high(abs1),page($123456)

; A literal's text is read in place of its name: txt*2 is 3+4*2.
; CHECK:      0000: 01 02 0a 01 00 00 00 00 00 02 00 00 00 00 0b 12
; CHECK-NEXT: 0010: 12
; CHECK-NEXT: relocation 0x0004 word type 1 -> symbol 2 ext
; CHECK-NEXT: relocation 0x0006 word type 1 -> symbol 4 lext
; CHECK-NEXT: relocation 0x0008 word type 1 -> symbol 2 ext
; CHECK-NEXT: relocation 0x000a byte type 0 -> symbol 3 zext
; CHECK-NEXT: relocation 0x000b byte type 0 -> symbol 6 zbext
; CHECK-NEXT: relocation 0x000c word type 1 -> symbol 5 bext
; CHECK-NEXT: symbol 2 ext value 0x00000000 flags 0x06 referenced,public section 0
; CHECK-NEXT: symbol 3 zext value 0x00000000 flags 0x0e referenced,public,zpage section 0
; CHECK-NEXT: symbol 4 lext value 0x00000000 flags 0x46 referenced,public,long section 0
; CHECK-NEXT: symbol 5 bext value 0x00000000 flags 0x26 referenced,public,bit section 0
; CHECK-NEXT: symbol 6 zbext value 0x00000000 flags 0x2e referenced,public,zpage,bit section 0
; CHECK-NEXT: symbol 7 pub value 0x00000001 flags 0x85 defined,public,code section 1
; CHECK-NEXT: symbol 8 start value 0x00000000 flags 0x87 defined,referenced,public,code section 1
; CHECK-NOT: symbol

; Equates, not set symbols, become public; a bit symbol is its address
; times 8 plus the bit.
; PE-DAG: symbol {{[0-9]+}} flag value 0x00028003 flags 0x35 defined,public,absolute,bit section 0
; PE-DAG: symbol {{[0-9]+}} abs1 value 0x00001234 flags 0x17 defined,referenced,public,absolute section 0
; PE-DAG: symbol {{[0-9]+}} CDEF value 0x0000000a flags 0x17 defined,referenced,public,absolute section 0
; PE-NOT: cnt
