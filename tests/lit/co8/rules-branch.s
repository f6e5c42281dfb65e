; Branch and label rules, each alone: where it applies, and where its guard
; stops it. The equivalence check (sim.equiv.lit) runs every function here
; before and after co8 with all rules.
; RUN: co8 %only_b6 %s | FileCheck --check-prefix=B6 %s
; RUN: co8 %only_b2 %s | FileCheck --check-prefix=B2 %s
; RUN: co8 %only_b1 %s | FileCheck --check-prefix=B1 %s
; RUN: co8 %only_j2 %s | FileCheck --check-prefix=J2 %s
; RUN: co8 %only_z0 %s | FileCheck --check-prefix=Z0 %s
; RUN: co8 %only_a2 %s | FileCheck --check-prefix=A2 %s
; RUN: co8 %only_b5 %s | FileCheck --check-prefix=B5 %s
; RUN: co8 %only_t7 %s | FileCheck --check-prefix=T7 %s
; RUN: co8 %only_t7 -c %s | FileCheck --check-prefix=T7C %s
	include	"macro.sm8"
	switch	.text

; A jump to the next line goes; a bit test that jumps there stays while
; its carry is read.
_b6_next:
FL:
	ld	a,_b0
	jra	L2
L2:
	ld	_b1,a
	btjt	_b2,#1,L4
L4:
	rlc	a
	ld	_b3,a
	ret
FL:
; B6-LABEL: _b6_next:
; B6-NEXT: ld a,_b0
; B6-NEXT: ld _b1,a
; B6-NEXT: btjt _b2,#1,L4
; B6-NEXT: L4:

; Lines after a jump that no label leads to go; a kept (volatile) one stops
; the rule. A return that falls into the same return goes.
_b2_unreachable:
FL:
	ld	a,_b0
	jrne	L12
	jra	L10
	ld	a,#1
	ld	_b1,a
L10:
	mov	_path,#1
	ret
L12:
	ret
	ld	a,_port
VL:
	ret
FL:
; B2-LABEL: _b2_unreachable:
; B2-NEXT: ld a,_b0
; B2-NEXT: jrne L12
; B2-NEXT: jra L10
; B2-NEXT: L10:
; B2-NEXT: mov _path,#1
; B2-NEXT: L12:
; B2-NEXT: ret
; B2-NEXT: ld a,_port
; B2-NEXT: ret

; Chains: through a jump, past an opposite test, to a return (in the late
; phase), around a jump over nothing, and two tests of the same flags.
_b1_chain:
FL:
	ld	a,_b0
	jrne	L20
	mov	_path,#1
	ret
L20:
	jra	L22
L24:
	jreq	L26
	mov	_path,#3
	ret
L22:
	tnz	_b1
	jrne	L24
	jra	L28
L26:
	mov	_path,#4
	ret
L28:
	mov	_path,#2
	ret
FL:
; B1-LABEL: _b1_chain:
; B1-NEXT: ld a,_b0
; B1-NEXT: jrne L22
; B1: L24:
; B1-NEXT: jreq L26
; B1-NEXT: LC001:
; B1: L22:
; B1-NEXT: tnz _b1
; B1-NEXT: jreq L28
; B1-NEXT: L24:
_b1_return:
FL:
	ld	a,_b0
	jreq	L30
	mov	_path,#1
	jra	L32
L30:
	ld	_b1,a
L32:
	ret
FL:
; B1-LABEL: _b1_return:
; B1: mov _path,#1
; B1-NEXT: ret
_b1_same_flags:
FL:
	ld	a,_b0
	cp	a,_b1
	jreq	L40
	jrne	L42
	mov	_path,#1
	ret
L40:
	jrc	L42
	jrc	L44
	jrult	L44
	mov	_path,#2
	ret
L42:
	mov	_path,#3
	ret
L44:
	mov	_path,#4
	ret
FL:
; B1-LABEL: _b1_same_flags:
; B1: jreq L40
; B1-NEXT: jpf L42
; B1: L40:
; B1-NEXT: jrc L42
; B1-NEXT: jrult L44
; A jreq after a jruge that a subtraction fed is never taken; after an
; addition it may be (0x80 + 0x80 leaves Z and C set).
_b1_zero:
FL:
	ld	a,_b0
	cp	a,_b1
	jruge	L50
	jreq	L52
	add	a,_b2
	jruge	L54
	jreq	L52
	mov	_path,#1
	ret
L50:
	mov	_path,#2
	ret
L52:
	mov	_path,#3
	ret
L54:
	mov	_path,#4
	ret
FL:
; B1-LABEL: _b1_zero:
; B1: jruge L50
; B1-NEXT: add a,_b2
; B1-NEXT: jruge L54
; B1-NEXT: jreq L52
; After jrpl (or jrsle, jrule) a jreq is never taken, whatever set the
; flags: zero is not negative.
_b1_sign:
FL:
	ld	a,_b0
	add	a,_b1
	jrpl	L58
	jreq	L57
	mov	_path,#1
	ret
L57:
	mov	_path,#3
	ret
L58:
	mov	_path,#4
	ret
FL:
; B1-LABEL: _b1_sign:
; B1: jrpl L58
; B1-NEXT: mov _path,#1
; A jump through a table jump does not chain.
_b1_table:
FL:
	ldw	x,#_g0
	jra	L56
	ret
L56:
	jp	(x)
FL:
; B1-LABEL: _b1_table:
; B1: jra L56

; A call followed by a return jumps (in the late phase); a far call before
; a near return stays.
_j2_tail:
FL:
	mov	_path,#1
	call	_g0
	ret
FL:
; J2-LABEL: _j2_tail:
; J2-NEXT: mov _path,#1
; J2-NEXT: jp _g0
_j2_far:
FL:
	mov	_path,#1
	callf	_g1
	ret
FL:
; J2-LABEL: _j2_far:
; J2: callf _g1
; J2-NEXT: ret

; A register that a clear, a load or a test left zero: the branch is
; decided, or what follows on the path where it is zero gets shorter.
_z0_clear:
FL:
	clr	a
	jreq	L60
	mov	_path,#1
	ret
L60:
	clr	a
	jrne	L62
	mov	_path,#2
	ret
L62:
	mov	_path,#3
	ret
FL:
; Z0-LABEL: _z0_clear:
; Z0-NEXT: clr a
; Z0-NEXT: jra L60
; Z0: L60:
; Z0-NEXT: clr a
; Z0-NEXT: mov _path,#2
_z0_path:
FL:
	ld	a,_b0
	jrne	L64
	ld	a,#1
	ld	_b1,a
	clr	_b2
L64:
	ld	a,_b3
	jreq	L66
	mov	_path,#1
	ret
L66:
	clr	a
	ld	_b4,a
	ldw	x,_w0
	jrne	L68
	ldw	x,#65535
	ldw	_w1,x
L68:
	mov	_path,#2
	ret
FL:
; Z0-LABEL: _z0_path:
; Z0-NEXT: ld a,_b0
; Z0-NEXT: jrne L64
; Z0-NEXT: inc a
; Z0-NEXT: ld _b1,a
; Z0-NEXT: clr _b2
; Z0: L66:
; Z0-NEXT: ld _b4,a
; Z0: jrne L68
; Z0-NEXT: decw x
; inc would change V, which is read; a compare says nothing of A alone,
; nor do the flags of a run-time routine.
_z0_guards:
FL:
	ldw	x,#_w0
	call	c_lzmp
	jrne	L74
	ld	a,#1
	ld	_b4,a
L74:
	ld	a,_b0
	jrne	L70
	ld	a,#1
	jrv	L72
	ld	_b1,a
L70:
	cp	a,_b2
	jrne	L72
	ld	a,#1
	ld	_b3,a
L72:
	mov	_path,#1
	ret
FL:
; Z0-LABEL: _z0_guards:
; Z0: jrne L74
; Z0-NEXT: ld a,#1
; Z0: jrne L70
; Z0-NEXT: ld a,#1
; Z0: jrne L72
; Z0-NEXT: ld a,#1

; A cleared word and an increment on no carry is a rotate of the carry in,
; unless the flags are read at the label.
_a2_carry:
FL:
	clrw	x
	ld	a,_b0
	cp	a,_b1
	jrnc	L80
	incw	x
L80:
	ldw	_w0,x
	clrw	x
	cp	a,_b2
	jrnc	L82
	incw	x
L82:
	ldw	_w1,x
	rlc	a
	ld	_b3,a
	ret
FL:
; A2-LABEL: _a2_carry:
; A2: cp a,_b1
; A2-NEXT: rlcw x
; A2-NEXT: ldw _w0,x
; A2: jrnc L82
; A2-NEXT: incw x

; Interrupt tests into the carry and a branch on it are one branch, unless
; the carry is read later.
_b5_interrupts:
FL:
	sci
	jrnc	L90
	mov	_b0,#1
L90:
	scm
	jrc	L92
	mov	_b1,#1
L92:
	rlc	a
	ld	_b2,a
	ret
FL:
; B5-LABEL: _b5_interrupts:
; B5-NEXT: jril L90
; B5: scm
; B5-NEXT: jrc L92

; A bit test into the carry and a branch on it are one bit branch, also
; for a volatile bit; the label keeps its reference all the way.
_t7_bits:
FL:
	btst	_b0,#3
	jrc	L100
	mov	_path,#1
	ret
L100:
	btst	_port,#1
VL:
	jruge	L102
	mov	_path,#2
	ret
L102:
	btst	_b1,#2
	jrugt	L104
	mov	_path,#3
	ret
L104:
	mov	_path,#4
	ret
FL:
; T7-LABEL: _t7_bits:
; T7-NEXT: btjt _b0,#3,L100
; T7: L100:
; T7-NEXT: btjf _port,#1,L102
; T7: L102:
; T7-NEXT: btst _b1,#2
; T7-NEXT: jrugt L104
; T7C-LABEL: _t7_bits:
; T7C-NEXT: ;***** btst _b0,#3 ***** T7
; T7C-NEXT: ;***** jrc L100 ***** T7
; T7C-NEXT: btjt _b0,#3,L100
	xref	_b0,_b1,_b2,_b3,_b4,_path,_port,_w0,_w1,_g0,_g1,c_lzmp
	end
