; Values kept in mind across lines that may touch them: a load is not
; taken as redundant, nor a store as dead, across an access through a
; register or a pointer that may reach the variable, a call, or a line
; that takes the variable's address.
; RUN: co8 %only_load_store %s | FileCheck --match-full-lines --strict-whitespace %s
	xref	_f
_reload_after_indexed_write:
FL:
	ld	a,_v
	ld	_w,a
	ldw	y,#_v
	inc	(y)
	ld	a,_v
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_reload_after_indexed_write:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	ldw	y,#_v
; CHECK-NEXT:	inc	(y)
; CHECK-NEXT:	mov	_w+1,_v
; CHECK-NEXT:	ret{{	}}
_reload_after_pointer_write:
FL:
	ldw	x,_v
	ldw	_w,x
	clr	[_p.w]
	ldw	x,_v
	ldw	_w+2,x
	ret
FL:
; CHECK-LABEL:_reload_after_pointer_write:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w,x
; CHECK-NEXT:	clr	[_p.w]
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w+2,x
; CHECK-NEXT:	ret{{	}}
_reload_after_call:
FL:
	ld	a,_v
	ld	_w,a
	call	_f
	ld	a,_v
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_reload_after_call:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	call	_f
; CHECK-NEXT:	mov	_w+1,_v
; CHECK-NEXT:	ret{{	}}
_reload_word_byte_written:
FL:
	ldw	x,_v
	ldw	_w,x
	ld	a,_u
	ld	_v+1,a
	ldw	x,_v
	ldw	_w+2,x
	ret
FL:
; CHECK-LABEL:_reload_word_byte_written:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w,x
; CHECK-NEXT:	mov	_v+1,_u
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w+2,x
; CHECK-NEXT:	ret{{	}}
_reload_stack_through_address:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,(OFST-1,sp)
	ld	_w,a
	ldw	x,sp
	addw	x,#OFST-1
	clr	(x)
	ld	a,(OFST-1,sp)
	ld	_w+1,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_reload_stack_through_address:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,(OFST-1,sp)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	addw	x,#OFST-1
; CHECK-NEXT:	clr	(x)
; CHECK-NEXT:	ld	a,(OFST-1,sp)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_reload_stack_other_notation:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,(OFST-1,sp)
	ld	_w,a
	clr	(1,sp)
	ld	a,(OFST-1,sp)
	ld	_w+1,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_reload_stack_other_notation:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,(OFST-1,sp)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	clr	(1,sp)
; CHECK-NEXT:	ld	a,(OFST-1,sp)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_store_read_indexed:
FL:
	ld	_v,a
	ldw	x,#_v
	ld	a,(x)
	ld	_w,a
	ld	a,_u
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_store_read_indexed:
; CHECK-NEXT:	ldw	x,#_v
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	ld	a,(x)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	mov	_v,_u
; CHECK-NEXT:	ret{{	}}
_store_read_pointer:
FL:
	ld	_v,a
	tnz	[_p.w]
	jreq	L1
	ld	_w,a
L1:
	ld	a,_u
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_store_read_pointer:
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	tnz	[_p.w]
; CHECK-NEXT:	jreq	L1
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:L1:
; CHECK-NEXT:	mov	_v,_u
; CHECK-NEXT:	ret{{	}}
_store_read_by_call:
FL:
	ld	_v,a
	call	_f
	ld	a,_u
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_store_read_by_call:
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	call	_f
; CHECK-NEXT:	mov	_v,_u
; CHECK-NEXT:	ret{{	}}
_store_address_taken:
FL:
	ld	_v,a
	ldw	y,#_v
	ldw	_p,y
	ld	a,_u
	ld	_v,a
	ret
FL:
; CHECK-LABEL:_store_address_taken:
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	ldw	y,#_v
; CHECK-NEXT:	ldw	_p,y
; CHECK-NEXT:	mov	_v,_u
; CHECK-NEXT:	ret{{	}}
_store_byte_of_word_read:
FL:
	ldw	_v,x
	ld	a,_v+1
	ld	_w,a
	ldw	x,_u
	ldw	_v,x
	ret
FL:
; CHECK-LABEL:_store_byte_of_word_read:
; CHECK-NEXT:	ldw	_v,x
; CHECK-NEXT:	mov	_w,_v+1
; CHECK-NEXT:	ldw	x,_u
; CHECK-NEXT:	ldw	_v,x
; CHECK-NEXT:	ret{{	}}
_store_slot_address_taken:
FL:
OFST:	set	2
	subw	sp,#2
	ldw	x,sp
	incw	x
	ldw	_p,x
	ld	a,_v
	ld	(OFST-1,sp),a
	call	_f
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_store_slot_address_taken:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	incw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(OFST-1,sp),a
; CHECK-NEXT:	call	_f
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_store_slot_read_through_pointer:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,_v
	ld	(OFST+0,sp),a
	ldw	x,sp
	addw	x,#2
	ld	a,(x)
	ld	_w,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_store_slot_read_through_pointer:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(OFST+0,sp),a
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	addw	x,#2
; CHECK-NEXT:	ld	a,(x)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_store_slot_released:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,_v
	ld	(OFST-1,sp),a
	ld	a,_u
	ld	_w,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_store_slot_released:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
