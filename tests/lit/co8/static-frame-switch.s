; equiv8: text only (the jump table lies in another section, outside what
; the checker runs).
; A store into a function's static frame before a jump through a register
; stays: a switch table may lead back into code of the function that reads
; the slot.
; RUN: co8 %only_load_store %s | FileCheck --match-full-lines --strict-whitespace %s
_sw:
FL:
	ld	a,_v
	ld	_sw$L,a
	clrw	x
	ldw	x,(L95,x)
	jp	(x)
L96:
	ld	a,_sw$L
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_sw:
; CHECK-NEXT:	mov	_sw$L,_v
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ldw	x,(L95,x)
; CHECK-NEXT:	jp	(x)
