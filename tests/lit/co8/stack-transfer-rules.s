; Stack, transfer and exchange rules: push and pop pairs, pops into memory
; loaded at once, reloads of what was just pushed, copies that forward,
; undo or feed a load, exchanges that cancel or act on dead registers, an
; exchange moved past a line that works on Y only, word rotations that
; cancel. Each rule also where a guard stops it.
; RUN: co8 %only_stack %s | FileCheck --match-full-lines --strict-whitespace %s
_push_pop:
FL:
	push	a
	pop	a
	ld	_w,a
	pushw	x
	ldw	y,_p
	ldw	_q,y
	popw	y
	ldw	_q+2,y
	ldw	_p,x
	ret
FL:
; CHECK-LABEL:_push_pop:
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ldw	_q+2,x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ret{{	}}
_push_pop_written:
FL:
	push	a
	ld	a,_v
	ld	_w,a
	pop	a
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_push_pop_written:
; CHECK-NEXT:	push	a
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	pop	a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_push_immediate:
FL:
	push	#5
	pop	a
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_push_immediate:
; CHECK-NEXT:	ld	a,#5
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_push_memory:
FL:
	push	_v
	ld	a,_u
	ld	_w,a
	pop	_v
	push	_t
	ld	(x),a
	pop	_t
	ret
FL:
; CHECK-LABEL:_push_memory:
; CHECK-NEXT:	push	_v
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	pop	_v
; CHECK-NEXT:	push	_t
; CHECK-NEXT:	ld	(x),a
; CHECK-NEXT:	pop	_t
; CHECK-NEXT:	ret{{	}}
_pop_memory_load:
FL:
	push	a
	ld	a,_u
	ld	_w,a
	pop	_t
	ld	a,_t
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_pop_memory_load:
; CHECK-NEXT:	push	a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	pop	a
; CHECK-NEXT:	ld	_t,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_pop_into_dead_y:
FL:
	pushw	x
	call	_g
	popw	y
	ret
FL:
; CHECK-LABEL:_pop_into_dead_y:
; CHECK-NEXT:	pushw	x
; CHECK-NEXT:	call	_g
; CHECK-NEXT:	popw	x
; CHECK-NEXT:	ret{{	}}
_pop_then_copy:
FL:
	pushw	x
	call	_g
	popw	x
	ldw	y,x
	ldw	_p,y
	ret
FL:
; CHECK-LABEL:_pop_then_copy:
; CHECK-NEXT:	pushw	x
; CHECK-NEXT:	call	_g
; CHECK-NEXT:	popw	y
; CHECK-NEXT:	ldw	_p,y
; CHECK-NEXT:	ret{{	}}
_push_copy:
FL:
	ldw	x,y
	pushw	x
	call	_g
	popw	x
	ldw	_p,x
	ret
FL:
; CHECK-LABEL:_push_copy:
; CHECK-NEXT:	pushw	y
; CHECK-NEXT:	call	_g
; CHECK-NEXT:	popw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ret{{	}}
_reload_pushed:
FL:
	push	a
	ld	a,(1,sp)
	ld	_w,a
	pushw	x
	ldw	y,(1,sp)
	ldw	_p,y
	ld	a,(3,sp)
	ld	_w+1,a
	addw	sp,#3
	ret
FL:
; CHECK-LABEL:_reload_pushed:
; CHECK-NEXT:	push	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	pushw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ld	a,(3,sp)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	addw	sp,#3
; CHECK-NEXT:	ret{{	}}
_reload_pushed_flags_live:
FL:
	push	a
	ld	a,(1,sp)
	jreq	L2
	ld	_w,a
L2:
	pop	a
	ret
FL:
; CHECK-LABEL:_reload_pushed_flags_live:
; CHECK-NEXT:	push	a
; CHECK-NEXT:	ld	a,(1,sp)
; CHECK-NEXT:	jreq	L2
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:L2:
; CHECK-NEXT:	pop	a
; CHECK-NEXT:	ret{{	}}
_copy_to_load:
FL:
	ldw	x,_p
	ldw	y,x
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_copy_to_load:
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_copy_to_load_x_used:
FL:
	ldw	x,_p
	ldw	y,#_t
	ldw	y,x
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_copy_to_load_x_used:
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_copy_forward:
FL:
	ld	a,xl
	ld	xl,a
	ld	_w,a
	ldw	x,_p
	ldw	y,x
	ldw	_q,y
	ldw	x,_p+2
	ldw	y,x
	tnzw	y
	jreq	L4
	inc	_w
L4:
	ret
FL:
; CHECK-LABEL:_copy_forward:
; CHECK-NEXT:	ld	a,xl
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ldw	y,_p+2
; CHECK-NEXT:	tnzw	y
; CHECK-NEXT:	jreq	L4
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:L4:
; CHECK-NEXT:	ret{{	}}
_copy_undone:
FL:
	ldw	y,x
	ld	a,_v
	ld	_w,a
	ldw	x,y
	ldw	_p,x
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_copy_undone:
; CHECK-NEXT:	ldw	y,x
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	_p,y
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_exchanges:
FL:
	exgw	x,y
	ld	a,_v
	ld	_w,a
	exgw	x,y
	ldw	_p,x
	ldw	_q,y
	ld	a,xl
	exg	a,xl
	ld	_w+1,a
	ldw	_p+2,x
	ret
FL:
; CHECK-LABEL:_exchanges:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ld	a,xl
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ldw	_p+2,x
; CHECK-NEXT:	ret{{	}}
_exchange_dead:
FL:
	ldw	x,_p
	ldw	y,_q
	exgw	x,y
	ldw	_p,x
	ret
FL:
; CHECK-LABEL:_exchange_dead:
; CHECK-NEXT:	ldw	x,_q
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ret{{	}}
_exchange_moved:
FL:
	ldw	x,_p
	ldw	y,_q
	incw	y
	exgw	x,y
	ldw	_p,x
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_exchange_moved:
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	x,_q
; CHECK-NEXT:	incw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_rotations:
FL:
	ldw	x,_p
	ld	a,_v
	rlwa	x,a
	rlwa	x,a
	ld	_w,a
	ldw	_q,x
	jreq	L6
	inc	_u
L6:
	ldw	x,_p
	ld	a,_v
	rlwa	x,a
	rrwa	x,a
	ld	_w+1,a
	ldw	_q+2,x
	ret
FL:
; CHECK-LABEL:_rotations:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	rrwa	x,a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	jreq	L6
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L6:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ldw	_q+2,x
; CHECK-NEXT:	ret{{	}}
