; Every value of A through the arithmetic and bit rules: each function runs
; its patterns for A (or a counter) from 0 to 255 and sums the results and
; the branches taken into _s0 and _s1, which the equivalence checker
; (sim.equiv.lit) compares before and after co8. The CHECK lines show that
; the rules applied.
; RUN: co8 %only_arithmetic %s | FileCheck --match-full-lines --strict-whitespace %s
	xref.b	_i
_and_masks:
FL:
	clr	_i
	clr	_s0
	clr	_s1
L10:
	ld	a,_i
	and	a,#123
	and	a,#54
	xor	a,_k
	and	a,#18
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	and	a,#240
	or	a,#15
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	and	a,#12
	or	a,#29
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	and	a,#255
	jrmi	L12
	inc	_s0
L12:
	inc	_i
	jrne	L10
	ret
FL:
; CHECK-LABEL:_and_masks:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L10:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	xor	a,_k
; CHECK-NEXT:	and	a,#18
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	or	a,#15
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	ld	a,#29
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jrmi	L12
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L12:
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L10
; CHECK-NEXT:	ret{{	}}
_or_masks:
FL:
	clr	_i
	clr	_s0
	clr	_s1
L20:
	ld	a,_i
	or	a,#17
	or	a,#66
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	or	a,#15
	and	a,#5
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	or	a,#3
	and	a,#12
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	or	a,#3
	and	a,#7
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	xor	a,#255
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	xor	a,#0
	jrpl	L22
	inc	_s1
L22:
	ld	a,_i
	or	a,#0
	jrne	L24
	inc	_s0
L24:
	inc	_i
	jrne	L20
	ret
FL:
; CHECK-LABEL:_or_masks:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L20:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	or	a,#83
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	ld	a,#5
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#12
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#7
; CHECK-NEXT:	or	a,#3
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	cpl	a
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jrpl	L22
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L22:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jrne	L24
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L24:
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L20
; CHECK-NEXT:	ret{{	}}
_shifts:
FL:
	clr	_i
	clr	_s0
	clr	_s1
L30:
	ld	a,_i
	srl	a
	sll	a
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	sra	a
	sll	a
	add	a,_s1
	ld	_s1,a
	ld	a,_i
	srl	a
	and	a,#173
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	sra	a
	and	a,#207
	jrmi	L32
	add	a,_s1
	ld	_s1,a
L32:
	ld	a,_i
	srl	a
	and	a,#7
	jrne	L34
	inc	_s1
L34:
	inc	_i
	jrne	L30
	ret
FL:
; CHECK-LABEL:_shifts:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L30:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#254
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#254
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#90
; CHECK-NEXT:	srl	a
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#158
; CHECK-NEXT:	sra	a
; CHECK-NEXT:	jrmi	L32
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:L32:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#14
; CHECK-NEXT:	srl	a
; CHECK-NEXT:	jrne	L34
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L34:
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L30
; CHECK-NEXT:	ret{{	}}
_additions:
FL:
	clr	_i
	clr	_s0
	clr	_s1
L40:
	ld	a,_i
	add	a,#200
	add	a,#100
	add	a,_s0
	ld	_s0,a
	ld	a,_i
	inc	a
	sub	a,#1
	jreq	L42
	add	a,_s1
	ld	_s1,a
L42:
	ld	a,_i
	add	a,#1
	jrmi	L44
	inc	_s0
L44:
	ld	a,_i
	sub	a,#255
	jrv	L46
	inc	_s1
L46:
	ld	a,_i
	dec	a
	add	a,#3
	jrsgt	L48
	inc	_s0
L48:
	inc	_i
	jrne	L40
	ret
FL:
; CHECK-LABEL:_additions:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L40:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	add	a,#44
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jreq	L42
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:L42:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	jrmi	L44
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L44:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	jrv	L46
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L46:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	dec	a
; CHECK-NEXT:	add	a,#3
; CHECK-NEXT:	jrsgt	L48
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L48:
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L40
; CHECK-NEXT:	ret{{	}}
_bit_tests:
FL:
	clr	_i
	clr	_s0
	clr	_s1
L50:
	ld	a,_i
	bcp	a,#1
	jrne	L52
	bcp	a,#4
	jreq	L52
	bcp	a,#32
	jrne	L52
	bcp	a,#128
	jreq	L52
	inc	_s0
L52:
	ld	a,_i
	and	a,#8
	jreq	L54
	inc	_s1
L54:
	ld	a,_i
	and	a,#64
	cp	a,#64
	jreq	L56
	inc	_s0
L56:
	ld	a,_i
	ld	_t,a
	bcp	a,#128
	jreq	L58
	inc	_s1
L58:
	tnz	_i
	jrmi	L60
	inc	_s0
L60:
	ld	a,_i
	bcp	a,#1
	jrne	L62
	bcp	a,#2
	jrne	L62
	bcp	a,#4
	jrne	L62
	bcp	a,#8
	jrne	L62
	bcp	a,#16
	jrne	L62
	bcp	a,#32
	jrne	L62
	bcp	a,#64
	jrne	L62
	bcp	a,#128
	jrne	L62
	inc	_s1
L62:
	inc	_i
	jrne	L50
	ret
FL:
; CHECK-LABEL:_bit_tests:
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L50:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	and	a,#165
; CHECK-NEXT:	cp	a,#132
; CHECK-NEXT:	jrne	L52
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L52:
; CHECK-NEXT:	btjf	_i,#3,L54
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L54:
; CHECK-NEXT:	btjt	_i,#6,L56
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L56:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	ld	_t,a
; CHECK-NEXT:	btjf	_t,#7,L58
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L58:
; CHECK-NEXT:	btjt	_i,#7,L60
; CHECK-NEXT:	inc	_s0
; CHECK-NEXT:L60:
; CHECK-NEXT:	ld	a,_i
; CHECK-NEXT:	tnz	a
; CHECK-NEXT:	jrne	L62
; CHECK-NEXT:	inc	_s1
; CHECK-NEXT:L62:
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L50
; CHECK-NEXT:	ret{{	}}
_words:
FL:
	ldw	x,#0x1234
	ldw	_p,x
	clr	_i
	clr	_s0
	clr	_s1
L70:
	ldw	x,_p
	addw	x,#0x9e37
	ldw	_p,x
	incw	x
	rrwa	x,a
	add	a,_s0
	ld	_s0,a
	ldw	x,_p
	negw	x
	rrwa	x,a
	add	a,_s1
	ld	_s1,a
	ldw	x,_p
	addw	x,#0x7f00
	addw	x,#0x0180
	ldw	_q,x
	ld	a,xh
	add	a,_s0
	ld	_s0,a
	ld	a,_q+1
	add	a,_s1
	ld	_s1,a
	ldw	y,_p
	swapw	y
	swapw	y
	ld	a,yh
	add	a,_s0
	ld	_s0,a
	inc	_i
	jrne	L70
	ret
FL:
; CHECK-LABEL:_words:
; CHECK-NEXT:	ldw	x,#0x1234
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	clr	_i
; CHECK-NEXT:	clr	_s0
; CHECK-NEXT:	clr	_s1
; CHECK-NEXT:L70:
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	addw	x,#0x9e37
; CHECK-NEXT:	ldw	_p,x
; CHECK-NEXT:	rrwa	x,a
; CHECK-NEXT:	inc	a
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	rrwa	x,a
; CHECK-NEXT:	neg	a
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ldw	x,_p
; CHECK-NEXT:	subw	x,#32640
; CHECK-NEXT:	ldw	_q,x
; CHECK-NEXT:	ld	a,xh
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	ld	a,_q+1
; CHECK-NEXT:	add	a,_s1
; CHECK-NEXT:	ld	_s1,a
; CHECK-NEXT:	ldw	y,_p
; CHECK-NEXT:	ld	a,yh
; CHECK-NEXT:	add	a,_s0
; CHECK-NEXT:	ld	_s0,a
; CHECK-NEXT:	inc	_i
; CHECK-NEXT:	jrne	L70
; CHECK-NEXT:	ret{{	}}
