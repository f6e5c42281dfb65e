; Arithmetic and bit rules: constants folded in and, or, xor, add and sub;
; one-bit tests of a loaded or stored byte turned into bit branches; a right
; shift with a left shift or a mask; stack addresses from an earlier one;
; runs of bit operations and of one-bit tests; swapw and word operations
; whose low byte goes on to A. Each rule also where a guard stops it: the
; flags or A that the new code leaves otherwise are read afterwards.
; RUN: co8 %only_arithmetic %s | FileCheck --match-full-lines --strict-whitespace %s
	xref.b	_z
_and_and:
FL:
	ld	a,_v
	and	a,#3
	and	a,#6
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_and_and:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	and	a,#2
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_or_or:
FL:
	ld	a,_v
	or	a,#1
	or	a,#4
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_or_or:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	or	a,#5
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_or_and:
FL:
	ld	a,_v
	or	a,#15
	and	a,#5
	ld	_w,a
	ld	a,_u
	or	a,#3
	and	a,#12
	ld	_w+1,a
	ld	a,_t
	or	a,#3
	and	a,#7
	ld	_w+2,a
	ret
FL:
; CHECK-LABEL:_or_and:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	a,#5
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	and	a,#12
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ld	a,_t
; CHECK-NEXT:	and	a,#7
; CHECK-NEXT:	or	a,#3
; CHECK-NEXT:	ld	_w+2,a
; CHECK-NEXT:	ret{{	}}
_xor_all:
FL:
	ld	a,_v
	xor	a,#255
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_xor_all:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	cpl	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_xor_all_carry:
FL:
	ld	a,_v
	xor	a,#255
	rlc	a
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_xor_all_carry:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	xor	a,#255
; CHECK-NEXT:	rlc	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_xor_zero:
FL:
	ld	a,_v
	ld	_w,a
	xor	a,#0
	jreq	L2
	inc	_u
L2:
	ret
FL:
; CHECK-LABEL:_xor_zero:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jreq	L2
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L2:
; CHECK-NEXT:	ret{{	}}
_bit_branch:
FL:
	ld	a,_f
	and	a,#8
	jreq	L4
	inc	_u
L4:
	ret
FL:
; CHECK-LABEL:_bit_branch:
; CHECK-NEXT:	btjf	_f,#3,L4
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L4:
; CHECK-NEXT:	ret{{	}}
_bit_branch_a_live:
FL:
	ld	a,_f
	and	a,#8
	jreq	L6
	inc	_u
L6:
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_bit_branch_a_live:
; CHECK-NEXT:	ld	a,_f
; CHECK-NEXT:	and	a,#8
; CHECK-NEXT:	jreq	L6
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L6:
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_bit_store:
FL:
	ld	_f,a
	bcp	a,#2
	jrne	L10
	inc	_u
L10:
	ret
FL:
; CHECK-LABEL:_bit_store:
; CHECK-NEXT:	ld	_f,a
; CHECK-NEXT:	btjt	_f,#1,L10
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L10:
; CHECK-NEXT:	ret{{	}}
_bit_and_cp:
FL:
	ld	a,_f
	and	a,#16
	cp	a,#16
	jreq	L12
	inc	_u
L12:
	ret
FL:
; CHECK-LABEL:_bit_and_cp:
; CHECK-NEXT:	btjt	_f,#4,L12
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L12:
; CHECK-NEXT:	ret{{	}}
_bit_flags_live:
FL:
	ld	a,_f
	and	a,#8
	jreq	L14
	inc	_u
L14:
	jrc	L16
	inc	_u
L16:
	ret
FL:
; CHECK-LABEL:_bit_flags_live:
; CHECK-NEXT:	ld	a,_f
; CHECK-NEXT:	and	a,#8
; CHECK-NEXT:	jreq	L14
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L14:
; CHECK-NEXT:	jrc	L16
; CHECK-NEXT:	inc	_u
; CHECK-NEXT:L16:
; CHECK-NEXT:	ret{{	}}
_shift_mask:
FL:
	ld	a,_v
	srl	a
	sll	a
	ld	_w,a
	ld	a,_u
	sra	a
	and	a,#15
	ld	_w+1,a
	ret
FL:
; CHECK-LABEL:_shift_mask:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	and	a,#254
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	a,_u
; CHECK-NEXT:	and	a,#30
; CHECK-NEXT:	sra	a
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	ret{{	}}
_shift_carry_live:
FL:
	ld	a,_v
	srl	a
	sll	a
	ld	_w,a
	rlc	_u
	ret
FL:
; CHECK-LABEL:_shift_carry_live:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	srl	a
; CHECK-NEXT:	sll	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	rlc	_u
; CHECK-NEXT:	ret{{	}}
_sra_mask_bits:
FL:
	ld	a,_v
	sra	a
	and	a,#64
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_sra_mask_bits:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	sra	a
; CHECK-NEXT:	and	a,#64
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
_fold:
FL:
	ld	a,_v
	add	a,#200
	add	a,#100
	ld	_w,a
	ldw	x,_p
	addw	x,#3
	subw	x,#3
	ldw	_p,x
	ldw	y,_p
	incw	y
	addw	y,#5
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_fold:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	add	a,#44
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	addw	y,#6
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_fold_carry_live:
FL:
	ld	a,_v
	add	a,#200
	add	a,#100
	ld	_w,a
	rlc	_u
	ret
FL:
; CHECK-LABEL:_fold_carry_live:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	add	a,#200
; CHECK-NEXT:	add	a,#100
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	rlc	_u
; CHECK-NEXT:	ret{{	}}
_clear_add:
FL:
	clrw	x
	addw	x,#300
	ldw	_p,x
	ret
FL:
; CHECK-LABEL:_clear_add:
; CHECK-NEXT:	ldw	x,#300
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ret{{	}}
_stack_fold:
FL:
	subw	sp,#4
	ld	a,_v
	ld	(1,sp),a
	addw	sp,#2
	addw	sp,#2
	ret
FL:
; CHECK-LABEL:_stack_fold:
; CHECK-NEXT:	subw	sp,#4
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	ld	(1,sp),a
; CHECK-NEXT:	addw	sp,#4
; CHECK-NEXT:	ret{{	}}
_stack_address:
FL:
OFST:	set	3
	subw	sp,#4
	ldw	x,sp
	incw	x
	ld	a,(x)
	ld	_w,a
	ldw	x,sp
	addw	x,#OFST-1
	ld	a,(x)
	ld	_w+1,a
	addw	sp,#4
	ret
FL:
; CHECK-LABEL:_stack_address:
; CHECK-NEXT:OFST:	set	3
; CHECK-NEXT:	subw	sp,#4
; CHECK-NEXT:	ldw	x,sp
; CHECK-NEXT:	incw	x
; CHECK-NEXT:	ld	a,(x)
; CHECK-NEXT:	incw	x
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ld	a,(x)
; CHECK-NEXT:	ld	_w+1,a
; CHECK-NEXT:	addw	sp,#4
; CHECK-NEXT:	ret{{	}}
_overflow:
FL:
	ld	a,_v
	sub	a,_u
	rvf
	jrslt	L20
	inc	_w
L20:
	ret
FL:
; CHECK-LABEL:_overflow:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	sub	a,_u
; CHECK-NEXT:	jrmi	L20
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:L20:
; CHECK-NEXT:	ret{{	}}
_bit_known:
FL:
	bset	_f,#3
	btjt	_f,#3,L22
	inc	_w
L22:
	bres	_f,#2
	btjt	_f,#2,L24
	inc	_w
L24:
	ret
FL:
; CHECK-LABEL:_bit_known:
; CHECK-NEXT:	bset	_f,#3
; CHECK-NEXT:	jra	L22
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:L22:
; CHECK-NEXT:	bres	_f,#2
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:	ret{{	}}
_bit_run:
FL:
	bset	_p,#0
	bset	_p,#1
	bres	_p,#1
	bset	_p,#2
	bset	_p,#3
	ret
FL:
; CHECK-LABEL:_bit_run:
; CHECK-NEXT:	ld	a,_p
; CHECK-NEXT:	and	a,#253
; CHECK-NEXT:	or	a,#13
; CHECK-NEXT:	ld	_p,a
; CHECK-NEXT:	ret{{	}}
_bit_run_all:
FL:
	bres	_p,#0
	bres	_p,#1
	bres	_p,#2
	bres	_p,#3
	bres	_p,#4
	bres	_p,#5
	bres	_p,#6
	bres	_p,#7
	ret
FL:
; CHECK-LABEL:_bit_run_all:
; CHECK-NEXT:	clr	_p
; CHECK-NEXT:	ret{{	}}
_bit_tests:
FL:
	ld	a,_v
	bcp	a,#1
	jrne	L30
	bcp	a,#2
	jreq	L30
	bcp	a,#4
	jrne	L30
	bcp	a,#16
	jreq	L30
	inc	_w
L30:
	ret
FL:
; CHECK-LABEL:_bit_tests:
; CHECK-NEXT:	ld	a,_v
; CHECK-NEXT:	and	a,#23
; CHECK-NEXT:	cp	a,#18
; CHECK-NEXT:	jrne	L30
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:L30:
; CHECK-NEXT:	ret{{	}}
_sign_test:
FL:
	tnz	_v
	jrmi	L32
	inc	_w
L32:
	ret
FL:
; CHECK-LABEL:_sign_test:
; CHECK-NEXT:	btjt	_v,#7,L32
; CHECK-NEXT:	inc	_w
; CHECK-NEXT:L32:
; CHECK-NEXT:	ret{{	}}
_swap_twice:
FL:
	ldw	x,_p
	swapw	x
	incw	y
	swapw	x
	ldw	_p,x
	ldw	y,#7
	ldw	_q,y
	ret
FL:
; CHECK-LABEL:_swap_twice:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	ldw	y,#7
; CHECK-NEXT:	ldw	_q,y
; CHECK-NEXT:	ret{{	}}
_word_low:
FL:
	ldw	x,_p
	incw	x
	rrwa	x,a
	ld	_w,a
	ret
FL:
; CHECK-LABEL:_word_low:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	rrwa	x,a
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	ld	_w,a
; CHECK-NEXT:	ret{{	}}
