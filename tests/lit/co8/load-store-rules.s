; Load and store rules: loads of zero and of values the register holds or
; is one step or one shift away from; loads of a value that every path
; leaves in the register (not across a store through a pointer, a call, or
; a path that changes the source); stores written again before anything
; reads them, or into a stack slot released before the return when no
; slot's address is taken, or into a static frame before the function
; returns or leaves for another function (not when it jumps to itself); clears, also where the zero is copied, stored
; or combined; a second clear of a word register; mov; byte copies through
; A; an operation on memory done on A where A is reloaded, also across a
; jump into code that nothing else enters; stores into the pseudo
; registers repeated, moved up, or made again from an unchanged source.
; Each rule also where a guard stops it.
; RUN: co8 %only_load_store %s | FileCheck --match-full-lines --strict-whitespace %s
	xref.b	_z
_zero_loads:
FL:
	ld	a,#0
	ld	_w,a
	ldw	x,#0
	ldw	_p,x
	ret
FL:
; CHECK-LABEL:_zero_loads:
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ret{{	}}
_cleared_then_loaded:
FL:
	clr	_v
	ld	a,_v
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_cleared_then_loaded:
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_known_nonzero:
FL:
	ld	a,#5
	jreq	L2
	ld	_w,a
L2:
	ret
FL:
; CHECK-LABEL:_known_nonzero:
; CHECK-NEXT:	mov	_w,#5
; CHECK-NEXT:	ret{{	}}
_known_values:
FL:
	ld	a,#4
	ld	_w,a
	ld	a,#5
	ld	_w+1,a
	ld	a,#10
	ld	_w+2,a
	ld	a,#5
	ld	_w+3,a
	ldw	x,#300
	ldw	_p,x
	ldw	x,#299
	ldw	_q,x
	ret
FL:
; CHECK-LABEL:_known_values:
; CHECK-NEXT:	ld	a,#4
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	sll	a
; CHECK-NEXT:	ld	_w+2,a
; CHECK-NEXT:	mov	_w+3,#5
; CHECK-NEXT:	ldw	x,#300
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	decw	x
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ret{{	}}
_known_value_carry_live:
FL:
	ld	a,#4
	ld	_w,a
	ld	a,#8
	ld	_w+1,a
	rlc	_u
	ret
FL:
; CHECK-LABEL:_known_value_carry_live:
; CHECK-NEXT:	mov	_w,#4
; CHECK-NEXT:	mov	_w+1,#8
; CHECK-NEXT:	rlc	_u
; CHECK-NEXT:	ret{{	}}
_known_value_flags_live:
FL:
	ld	a,#4
	ld	_w,a
	tnz	_u
	ld	a,#4
	jreq	L4
	ld	_w+1,a
L4:
	ret
FL:
; CHECK-LABEL:_known_value_flags_live:
; CHECK-NEXT:	ld	a,#4
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_step_constant:
FL:
	ld	a,#255
	ld	_w,a
	inc	a
	ld	_w+1,a
	ldw	y,#7
	decw	y
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_step_constant:
; CHECK-NEXT:	ld	a,#255
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ldw	y,#6
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_step_flags_live:
FL:
	ld	a,#4
	inc	a
	jreq	L6
	ld	_w,a
L6:
	ret
FL:
; CHECK-LABEL:_step_flags_live:
; CHECK-NEXT:	ld	a,#4
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	jreq	L6
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:L6:
; CHECK-NEXT:	ret{{	}}
_reload:
FL:
	ld	a,_v
	ld	_w,a
	ld	a,_v
	ld	_w+1,a
	ld	a,_v
	ld	_u,a
	ld	a,_u
	ld	_w+2,a
	ret
FL:
; CHECK-LABEL:_reload:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ld	_u,a
; CHECK-NEXT:	ld	_w+2,a
; CHECK-NEXT:	ret{{	}}
_reload_after_aliased_store:
FL:
	ld	a,_v
	ld	_w,a
	ldw	x,_p
	ld	(x),a
	ld	a,_v
	ld	_w+1,a
	ldw	y,_p
	ld	a,_v
	ld	[_q.w],a
	ld	a,_v
	ld	_w+2,a
	ret
FL:
; CHECK-LABEL:_reload_after_aliased_store:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ld	(x),a
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ld	[_q.w],a
; CHECK-NEXT:	mov	_w+2,_v
; CHECK-NEXT:	ret{{	}}
_reload_after_call:
FL:
	ldw	x,_p
	ldw	_q,x
	call	c_itolx
	ldw	x,_p
	ldw	_q+2,x
	ret
FL:
; CHECK-LABEL:_reload_after_call:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	call	c_itolx
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_q+2,x
; CHECK-NEXT:	ret{{	}}
_reload_on_two_paths:
FL:
	ld	a,_v
	tnz	_u
	jreq	L10
	ld	_w,a
	jra	L12
L10:
	ld	_w+1,a
L12:
	ld	a,_v
	ld	_w+2,a
	ret
FL:
; CHECK-LABEL:_reload_on_two_paths:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L10
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	jra	L12
; CHECK-NEXT:L10:
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:L12:
; CHECK-NEXT:	ld	_w+2,a
; CHECK-NEXT:	ret{{	}}
_reload_one_path_changed:
FL:
	ld	a,_v
	tnz	_u
	jreq	L20
	inc	_v
L20:
	ld	a,_v
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_reload_one_path_changed:
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L20
; CHECK-NEXT:	inc	_v
; CHECK-NEXT:L20:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	ret{{	}}
_reload_stack:
FL:
	subw	sp,#2
	ld	a,_v
	ld	(1,sp),a
	ld	a,_u
	ld	(2,sp),a
	ld	a,(1,sp)
	ld	_w,a
	ld	a,(2,sp)
	ld	_w+1,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_reload_stack:
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(1,sp),a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	ld	(2,sp),a
; CHECK-NEXT:	ld	a,(1,sp)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	a,(2,sp)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_reload_indexed:
FL:
	ldw	x,#_t
	ld	a,(1,x)
	ld	_w,a
	ld	_t+1,a
	ld	a,(1,x)
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_reload_indexed:
; CHECK-NEXT:	ldw	x,#_t
; CHECK-NEXT:	ld	a,(1,x)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	_t+1,a
; CHECK-NEXT:	ld	a,(1,x)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_dead_store:
FL:
	ld	a,_v
	ld	_w,a
	ld	a,_u
	ld	_w,a
	ldw	x,_p
	ldw	_q,x
	ldw	x,_p+2
	ldw	_q,x
	ret
FL:
; CHECK-LABEL:_dead_store:
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	ldw	x,_p+2
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ret{{	}}
_store_read_between:
FL:
	ldw	x,#_w
	ld	a,_v
	ld	_w,a
	ld	a,(x)
	ld	_w,a
	ldw	x,_p
	ldw	_q,x
	ld	a,_q+1
	ldw	_q,x
	ld	_u,a
	ret
FL:
; CHECK-LABEL:_store_read_between:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	ldw	x,#_w
; CHECK-NEXT:	ld	a,(x)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	mov	_u,_q+1
; CHECK-NEXT:	ret{{	}}
_store_flags_live:
FL:
	ld	a,_v
	ld	_w,a
	jreq	L30
	ld	a,_u
L30:
	ld	_w,a
	ret
FL:
; The first store is dead on both ways of the branch; the branch reads its
; flags, which a test keeps.
; CHECK-LABEL:_store_flags_live:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jreq	L30
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:L30:
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_store_again_before_label:
FL:
	ld	a,_v
	ld	_w,a
	tnz	_u
	jreq	L32
	ld	a,_t
	ld	_w,a
L32:
	ret
FL:
; The same store just before the branch's label moves after it.
; CHECK-LABEL:_store_again_before_label:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L32
; CHECK-NEXT:	ld	a,_t
; CHECK-NEXT:L32:
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_store_again_label_shared:
FL:
	ld	a,_v
	ld	_w,a
	tnz	_u
	jreq	L34
	tnz	_s
	jrne	L34
	ld	a,_t
	ld	_w,a
L34:
	ret
FL:
; CHECK-LABEL:_store_again_label_shared:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L34
; CHECK-NEXT:	tnz	_s
; CHECK-NEXT:	jrne	L34
; CHECK-NEXT:	mov	_w,_t
; CHECK-NEXT:L34:
; CHECK-NEXT:	ret{{	}}
_clear_twice:
FL:
	clr	a
	ld	_w,a
	clr	a
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_clear_twice:
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_mov_forms:
FL:
	mov	_w,#0
	mov	_u,#1
	mov	_u,#2
	mov	_t,_v
	ld	a,_t
	ld	_w+1,a
	mov	_t+1,#3
	mov	_t+1,_t+1
	ret
FL:
; CHECK-LABEL:_mov_forms:
; CHECK-NEXT:	clr	_w
; CHECK-NEXT:	mov	_u,#2
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_t,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	mov	_t+1,#3
; CHECK-NEXT:	mov	_t+1,_t+1
; CHECK-NEXT:	ret{{	}}
_copy_through_a:
FL:
	ld	a,_v
	ld	_w,a
	ld	a,#7
	ld	_u,a
	ld	a,_t
	ld	_t,a
	ret
FL:
; CHECK-LABEL:_copy_through_a:
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	mov	_u,#7
; CHECK-NEXT:	ret{{	}}
_clear_then_or:
FL:
	clr	a
	ldw	x,_p
	or	a,_v
	ld	_w,a
	ldw	_q,x
	ret
FL:
; CHECK-LABEL:_clear_then_or:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ret{{	}}
_word_copied_through_memory:
FL:
	ldw	x,_p
	ldw	_q,x
	ldw	y,_p
	ldw	_r,y
	ldw	x,_p+2
	ld	a,_v
	ld	_w,a
	ldw	_p+2,x
	ret
FL:
; CHECK-LABEL:_word_copied_through_memory:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ldw	y,x
; CHECK-NEXT:	ldw	_r,y
; CHECK-NEXT:	mov	_w,_v
; CHECK-NEXT:	ret{{	}}
_word_copy_aliased:
FL:
	ldw	x,_p
	ldw	y,#_p
	ld	(y),a
	ldw	y,_p
	ldw	_r,y
	ldw	_q,x
	ret
FL:
; CHECK-LABEL:_word_copy_aliased:
; CHECK-NEXT:	ldw	y,#_p
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ld	(y),a
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_r,y
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ret{{	}}
_shift_again:
FL:
	ldw	x,_p
	sllw	x
	ldw	_q,x
	ldw	x,_p
	sllw	x
	ldw	_r,x
	ret
FL:
; CHECK-LABEL:_shift_again:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	sllw	x
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ldw	_r,x
; CHECK-NEXT:	ret{{	}}
_local_dead:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,_v
	ld	(OFST-1,sp),a
	ld	a,_u
	ld	(OFST+0,sp),a
	ld	_w,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_local_dead:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_local_read:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,_v
	ld	(OFST-1,sp),a
	ld	a,(OFST-1,sp)
	inc	a
	ld	_w,a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_local_read:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_local_address:
FL:
OFST:	set	2
	subw	sp,#2
	ldw	x,sp
	incw	x
	ldw	_p,x
	ld	a,_v
	ld	(OFST-1,sp),a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_local_address:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	incw	x
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(OFST-1,sp),a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_parameter:
FL:
OFST:	set	2
	subw	sp,#2
	ld	a,_v
	ld	(OFST+3,sp),a
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_parameter:
; CHECK-NEXT:OFST:	set	2
; CHECK-NEXT:	subw	sp,#2
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(OFST+3,sp),a
; CHECK-NEXT:	addw	sp,#2
; CHECK-NEXT:	ret{{	}}
_static_frame:
FL:
	ld	a,_v
	ld	_static_frame$L+1,a
	ldw	x,_p
	ldw	_g0$L,x
	ld	a,_u
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_static_frame:
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	ret{{	}}
_static_frame_read_later:
FL:
	ld	a,_v
	ld	_g0$L,a
	ldw	x,_p
	ldw	_g0$L+1,x
	jp	_g0
FL:
; CHECK-LABEL:_static_frame_read_later:
; CHECK-NEXT:	mov	_g0$L,_v
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_g0$L+1,x
; CHECK-NEXT:	jp	_g0
_through_jump:
FL:
	ld	a,_v
	ld	_w,a
	jra	L92
L94:
	ld	_w,a
	ret
L92:
	ld	a,_u
	ld	_w,a
	jra	L94
FL:
; CHECK-LABEL:_through_jump:
; CHECK-NEXT:	jra	L92
; CHECK-NEXT:L94:
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
; CHECK-NEXT:L92:
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	jra	L94
_second_clear:
FL:
	ld	a,_v
	clrw	x
	ld	xl,a
	ld	a,_u
	clrw	x
	ld	xl,a
	ldw	_w+2,x
	ret
FL:
; CHECK-LABEL:_second_clear:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ld	xl,a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	ld	xl,a
; CHECK-NEXT:	ldw	_w+2,x
; CHECK-NEXT:	ret{{	}}
_second_clear_other_byte:
FL:
	ld	a,_v
	clrw	x
	ld	xl,a
	ld	a,_u
	clrw	x
	ld	xh,a
	ldw	_w+2,x
	ret
FL:
; CHECK-LABEL:_second_clear_other_byte:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ld	xl,a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ld	xh,a
; CHECK-NEXT:	ldw	_w+2,x
; CHECK-NEXT:	ret{{	}}
_second_clear_after_label:
FL:
	ld	a,_v
	clrw	x
	ld	xl,a
	tnz	_u
	jreq	L102
	ld	a,_u
L102:
	clrw	x
	ld	xl,a
	ldw	_w+2,x
	ret
FL:
; CHECK-LABEL:_second_clear_after_label:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ld	xl,a
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L102
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:L102:
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	ld	xl,a
; CHECK-NEXT:	ldw	_w+2,x
; CHECK-NEXT:	ret{{	}}
_clear_then_rotate:
FL:
	ld	a,_v
	clrw	y
	ld	yl,a
	rlwa	y,a
	ldw	_w,y
	ret
FL:
; CHECK-LABEL:_clear_then_rotate:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	yl,a
; CHECK-NEXT:	rlwa	y,a
; CHECK-NEXT:	ldw	_w,y
; CHECK-NEXT:	ret{{	}}
_clear_then_rotate_a_live:
FL:
	ld	a,_v
	clrw	y
	ld	yl,a
	rlwa	y,a
	ldw	_w,y
	ld	_u,a
	ret
FL:
; CHECK-LABEL:_clear_then_rotate_a_live:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	clrw	y
; CHECK-NEXT:	ld	yl,a
; CHECK-NEXT:	rlwa	y,a
; CHECK-NEXT:	ldw	_w,y
; CHECK-NEXT:	ld	_u,a
; CHECK-NEXT:	ret{{	}}
_pseudo_store_again:
FL:
	ldw	x,_v
	ldw	c_x+1,x
	ld	a,_u
	ld	_w,a
	ldw	c_x+1,x
	ld	a,c_x
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_pseudo_store_again:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	mov	_w+1,c_x
; CHECK-NEXT:	ret{{	}}
_pseudo_store_touched:
FL:
	ldw	x,_v
	ldw	c_x+1,x
	ld	a,_u
	ld	c_x+2,a
	ldw	c_x+1,x
	ld	a,c_x
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_pseudo_store_touched:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	mov	c_x+2,_u
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	mov	_w+1,c_x
; CHECK-NEXT:	ret{{	}}
_pseudo_reload:
FL:
	ldw	y,_v
	ldw	c_y+1,y
	ld	a,c_y+2
	ld	_w,a
	ldw	y,_v
	ldw	c_y+1,y
	ld	a,c_y
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_pseudo_reload:
; CHECK-NEXT:	ldw	y,_v
; CHECK-NEXT:	ldw	c_y+1,y
; CHECK-NEXT:	mov	_w,c_y+2
; CHECK-NEXT:	mov	_w+1,c_y
; CHECK-NEXT:	ret{{	}}
_pseudo_reload_source_written:
FL:
	ldw	y,_v
	ldw	c_y+1,y
	ld	a,c_y+2
	ld	_v,a
	ldw	y,_v
	ldw	c_y+1,y
	ld	a,c_y
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_pseudo_reload_source_written:
; CHECK-NEXT:	ldw	y,_v
; CHECK-NEXT:	ldw	c_y+1,y
; CHECK-NEXT:	mov	_v,c_y+2
; CHECK-NEXT:	ldw	y,_v
; CHECK-NEXT:	ldw	c_y+1,y
; CHECK-NEXT:	mov	_w+1,c_y
; CHECK-NEXT:	ret{{	}}
_pseudo_load_a_after:
FL:
	ldw	x,_v
	ld	a,_u
	ldw	c_x+1,x
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_pseudo_load_a_after:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	ret{{	}}
_pseudo_early:
FL:
	ldw	x,_v
	ld	a,_u
	ld	_w,a
	ld	a,_t
	ld	_w+1,a
	ldw	c_x+1,x
	ret
FL:
; CHECK-LABEL:_pseudo_early:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	mov	_w+1,_t
; CHECK-NEXT:	ret{{	}}
_pseudo_early_read_between:
FL:
	ldw	x,_v
	ld	a,c_x+1
	ld	_w,a
	ld	a,_t
	ld	_w+1,a
	ldw	c_x+1,x
	ret
FL:
; CHECK-LABEL:_pseudo_early_read_between:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	mov	_w,c_x+1
; CHECK-NEXT:	mov	_w+1,_t
; CHECK-NEXT:	ldw	c_x+1,x
; CHECK-NEXT:	ret{{	}}
_clear_copied:
FL:
	clrw	x
	ldw	y,x
	ldw	_w,y
	ldw	_u,x
	ret
FL:
; CHECK-LABEL:_clear_copied:
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	clrw	y
; CHECK-NEXT:	ldw	_w,y
; CHECK-NEXT:	ldw	_u,x
; CHECK-NEXT:	ret{{	}}
_clear_byte_taken:
FL:
	clrw	x
	ld	a,xl
	ld	_w,a
	ldw	_u,x
	ret
FL:
; CHECK-LABEL:_clear_byte_taken:
; CHECK-NEXT:	clrw	x
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	_u,x
; CHECK-NEXT:	ret{{	}}
_clear_stored_page_zero:
FL:
	clr	a
	ld	c_x,a
	ld	a,_u
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_clear_stored_page_zero:
; CHECK-NEXT:	clr	c_x
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:	ret{{	}}
_clear_then_and:
FL:
	clr	a
	and	a,_v
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_clear_then_and:
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_clear_overwritten:
FL:
	clrw	y
	ld	a,_u
	ldw	y,_v
	ldw	_w,y
	ret
FL:
; CHECK-LABEL:_clear_overwritten:
; CHECK-NEXT:	ldw	y,_v
; CHECK-NEXT:	ldw	_w,y
; CHECK-NEXT:	ret{{	}}
_clear_read_after_label:
FL:
	clr	a
	tnz	_u
	jreq	L104
	ld	a,_t
L104:
	or	a,_v
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_clear_read_after_label:
; CHECK-NEXT:	clr	a
; CHECK-NEXT:	tnz	_u
; CHECK-NEXT:	jreq	L104
; CHECK-NEXT:	ld	a,_t
; CHECK-NEXT:L104:
; CHECK-NEXT:	or	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_memory_op_over_jump:
FL:
	ld	a,_v
	inc	_v
	ld	_w,a
	jra	L106
L108:
	ret
L106:
	ld	a,_v
	ld	_w+1,a
	jra	L108
FL:
; CHECK-LABEL:_memory_op_over_jump:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	jra	L106
; CHECK-NEXT:L108:
; CHECK-NEXT:	ret{{	}}
; CHECK-NEXT:L106:
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	ld	_v,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	jra	L108
_test_becomes_load:
FL:
	tnz	_v
	jreq	L110
	ld	a,_u
	ld	_w,a
L110:
	ld	a,_v
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_test_becomes_load:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	jreq	L110
; CHECK-NEXT:	mov	_w,_u
; CHECK-NEXT:L110:
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_mov_split_for_load:
FL:
	mov	_w,_v
	ld	a,_w
	ld	_u,a
	ret
FL:
; CHECK-LABEL:_mov_split_for_load:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	_u,a
; CHECK-NEXT:	ret{{	}}
_dead_writer_before_reload:
FL:
	ld	a,_v
	ld	_w,a
	ld	a,_t
	ld	a,_v
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_dead_writer_before_reload:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_reload_over_push_pop:
FL:
OFST:	set	1
	push	a
	ld	a,(OFST+0,sp)
	ld	_w,a
	push	_u
	pop	_t
	ld	a,(OFST+0,sp)
	ld	_w+1,a
	pop	a
	ret
FL:
; CHECK-LABEL:_reload_over_push_pop:
; CHECK-NEXT:OFST:	set	1
; CHECK-NEXT:	push	a
; CHECK-NEXT:	ld	a,(OFST+0,sp)
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	push	_u
; CHECK-NEXT:	pop	_t
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	pop	a
; CHECK-NEXT:	ret{{	}}
_memory_op_shared_label:
FL:
	ld	a,_v
	inc	_v
	ld	_w,a
L112:
	ld	a,_v
	ld	_w+1,a
	dec	_u
	jrne	L112
	ret
FL:
; CHECK-LABEL:_memory_op_shared_label:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	inc	_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:L112:
; CHECK-NEXT:	mov	_w+1,_v
; CHECK-NEXT:	dec	_u
; CHECK-NEXT:	jrne	L112
; CHECK-NEXT:	ret{{	}}
_word_copied_back:
FL:
	ldw	x,_v
	ldw	_w,x
	ldw	y,x
	ldw	x,_u
	ldw	_t,x
	ldw	x,_w
	ldw	_s,x
	ldw	_s+2,y
	ret
FL:
; CHECK-LABEL:_word_copied_back:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w,x
; CHECK-NEXT:	ldw	y,x
; CHECK-NEXT:	ldw	x,_u
; CHECK-NEXT:	ldw	_t,x
; CHECK-NEXT:	ldw	x,y
; CHECK-NEXT:	ldw	_s,x
; CHECK-NEXT:	ldw	_s+2,y
; CHECK-NEXT:	ret{{	}}
_word_copied_back_written:
FL:
	ldw	x,_v
	ldw	_w,x
	ldw	y,x
	ldw	x,_u
	ld	a,_u
	ld	_w+1,a
	ldw	x,_w
	ldw	_s,x
	ldw	_s+2,y
	ret
FL:
; CHECK-LABEL:_word_copied_back_written:
; CHECK-NEXT:	ldw	x,_v
; CHECK-NEXT:	ldw	_w,x
; CHECK-NEXT:	mov	_w+1,_u
; CHECK-NEXT:	ldw	y,x
; CHECK-NEXT:	ldw	x,_w
; CHECK-NEXT:	ldw	_s,x
; CHECK-NEXT:	ldw	_s+2,y
; CHECK-NEXT:	ret{{	}}
; Twice a value is compared without wrap-around: 200 and 144 (400 in 8
; bits), 40000 and 14464 (80000 in 16 bits) are no shift apart.
_twice_wraps:
FL:
	ld	a,#200
	ld	_w,a
	ld	a,#144
	ld	_u,a
	ldw	x,#40000
	ldw	_p,x
	ldw	x,#14464
	ldw	_q,x
	ret
FL:
; CHECK-LABEL:_twice_wraps:
; CHECK-NEXT:	mov	_w,#200
; CHECK-NEXT:	mov	_u,#144
; CHECK-NEXT:	ldw	x,#40000
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ldw	x,#14464
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ret{{	}}
; A volatile load is never replaced by a register copy.
_copy_volatile_load:
FL:
	ldw	x,_p
	ldw	_q,x
	ldw	y,_p
VL:
	ldw	_r,y
	ret
FL:
; CHECK-LABEL:_copy_volatile_load:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ldw	_r,y
; CHECK-NEXT:	ret{{	}}
