; The scheduling pass moves one free instruction in between an index load
; and its use, or between a store and a read of memory: the one before the
; pair, else the one after it. It never moves a kept line, never changes the
; order of two memory reads of which one is volatile, of two memory writes,
; of a push and a read of memory, or of two lines whose common flags are
; still read. "-d p5" switches it off.
; RUN: co8 %no_rules %s | FileCheck --match-full-lines --strict-whitespace %s
; RUN: co8 %no_rewrites %s | FileCheck --check-prefix=OFF --match-full-lines --strict-whitespace %s
_before:
FL:
	ld	yl,a
	ldw	x,#_t
	ld	a,(2,x)
	ret
FL:
; CHECK-LABEL:_before:
; CHECK-NEXT:	ldw	x,#_t
; CHECK-NEXT:	ld	yl,a
; CHECK-NEXT:	ld	a,(2,x)
; OFF-LABEL:_before:
; OFF-NEXT:	ld	yl,a
; OFF-NEXT:	ldw	x,#_t

_after:
FL:
	call	_h
	ldw	x,#_t
	ld	a,(2,x)
	ldw	y,#3
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_after:
; CHECK-NEXT:	call	_h
; CHECK-NEXT:	ldw	x,#_t
; CHECK-NEXT:	ldw	y,#3
; CHECK-NEXT:	ld	a,(2,x)
; CHECK-NEXT:	ld	_v,a

_kept:
FL:
	ld	yl,a
VL:
	ldw	x,#_t
	ld	a,(2,x)
	ret
FL:
; CHECK-LABEL:_kept:
; CHECK-NEXT:	ld	yl,a
; CHECK-NEXT:	ldw	x,#_t
; CHECK-NEXT:	ld	a,(2,x)

_volatile_read:
FL:
	call	_h
	ldw	x,#_t
	ld	a,(2,x)
VL:
	ldw	y,_u
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_volatile_read:
; CHECK-NEXT:	call	_h
; CHECK-NEXT:	ldw	x,#_t
; CHECK-NEXT:	ld	a,(2,x)
; CHECK-NEXT:	ldw	y,_u

_live_flags:
FL:
	call	_h
	ld	a,#5
	ldw	_w,x
	mov	_z,_y
	jreq	L2
	ld	_v,a
L2:
	ret
FL:
; CHECK-LABEL:_live_flags:
; CHECK-NEXT:	call	_h
; CHECK-NEXT:	ld	a,#5
; CHECK-NEXT:	ldw	_w,x
; CHECK-NEXT:	mov	_z,_y

_two_stores:
FL:
	call	_h
	ldw	x,#_v
	ld	(x),a
	ldw	_v,y
	ld	a,_q
	ret
FL:
; CHECK-LABEL:_two_stores:
; CHECK-NEXT:	call	_h
; CHECK-NEXT:	ldw	x,#_v
; CHECK-NEXT:	ld	(x),a
; CHECK-NEXT:	ldw	_v,y

_push:
FL:
	call	_h
	ldw	x,sp
	ld	a,(1,x)
	pushw	y
	ld	_v,a
	popw	y
	ret
FL:
; CHECK-LABEL:_push:
; CHECK-NEXT:	call	_h
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	ld	a,(1,x)
; CHECK-NEXT:	pushw	y

; An in-line "jrt" is a jump: nothing moves across it.
_hand_jump:
FL:
	ld	yl,a
	jrt	L4
	ldw	x,#_t
	ld	a,(2,x)
L4:
	ret
FL:
; CHECK-LABEL:_hand_jump:
; CHECK-NEXT:	ld	yl,a
; CHECK-NEXT:	jrt	L4
; CHECK-NEXT:	ldw	x,#_t
