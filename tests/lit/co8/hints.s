; Hints leave the output, also with -c; a long pointer outside page zero
; indexed by Y is indexed by X between two "exgw x,y", with every X or Y
; operand of the line exchanged. A page-zero pointer and a far pointer keep
; their form.
; RUN: co8 %no_rewrites %s | FileCheck --match-full-lines --strict-whitespace %s
; RUN: co8 %no_rewrites -c %s | FileCheck --match-full-lines --strict-whitespace %s
	xref.b	_zp
_f:
FL:
	ld	a,([_p.w],y)
	ld	a,([_zp.w],y)
	ldf	a,([_far.e],y)
	ldw	y,([_p.w],y)
	ldw	([_p+2.w],y),x
	ld	([_p.w],y),a
	nox
	call	_g
	noa
	ret
FL:
; CHECK-LABEL:_f:
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ld	a,([_p.w],x)
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ld	a,([_zp.w],y)
; CHECK-NEXT:	ldf	a,([_far.e],y)
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ldw	x,([_p.w],x)
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ldw	([_p+2.w],x),y
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ld	([_p.w],x),a
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	call	_g
; CHECK-NEXT:	ret{{	}}
