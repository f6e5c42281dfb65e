; Compare and memory-operation rules, each alone: where it applies, and
; where its guard stops it. The equivalence check (sim.equiv.lit) runs
; every function here before and after co8 with all rules.
; RUN: co8 %only_c1 %s | FileCheck --check-prefix=C1 %s
; RUN: co8 %only_c2 %s | FileCheck --check-prefix=C2 %s
; RUN: co8 %only_c3 %s | FileCheck --check-prefix=C3 %s
; RUN: co8 %only_t0 %s | FileCheck --check-prefix=T0 %s
; RUN: co8 %only_t6 %s | FileCheck --check-prefix=T6 %s
; RUN: co8 %only_t1 %s | FileCheck --check-prefix=T1 %s
; RUN: co8 %only_s4 %s | FileCheck --check-prefix=S4 %s
; RUN: co8 %only_m0 %s | FileCheck --check-prefix=M0 %s
; RUN: co8 %only_m1 %s | FileCheck --check-prefix=M1 %s
; RUN: co8 %only_m4 %s | FileCheck --check-prefix=M4 %s
	switch	.text

; A compare nobody reads goes; so does the same compare again, unless
; memory it reads was written between.
_c1_compares:
FL:
	ld	a,_b0
	cp	a,_b1
	ld	_b2,a
	cp	a,_b1
	jreq	L2
	cp	a,_b1
	jrult	L4
	ld	_b1,a
	cp	a,_b1
	jrult	L4
	mov	_path,#1
	ret
L2:
	mov	_path,#2
	ret
L4:
	mov	_path,#3
	ret
FL:
; C1-LABEL: _c1_compares:
; C1-NEXT: ld a,_b0
; C1-NEXT: ld _b2,a
; C1-NEXT: cp a,_b1
; C1-NEXT: jreq L2
; C1-NEXT: jrult L4
; C1-NEXT: ld _b1,a
; C1-NEXT: cp a,_b1

; A compare with zero after a load of the register goes when only N and Z
; are read. When the flags before describe another register (X) or come
; from a run-time routine, or V or C is read, it stays or becomes a test.
_c2_zero:
FL:
	ld	a,_b0
	cp	a,#0
	jreq	L10
	ldw	x,_w0
	cp	a,#0
	jrmi	L12
	dec	a
	cp	a,#0
	jrslt	L12
	ld	a,_b1
	cp	a,#0
	jrugt	L12
	ldw	x,#_w0
	call	c_getyfx
	cpw	y,#0
	jreq	L12
	mov	_path,#1
	ret
L10:
	mov	_path,#2
	ret
L12:
	mov	_path,#3
	ret
FL:
; C2-LABEL: _c2_zero:
; C2-NEXT: ld a,_b0
; C2-NEXT: jreq L10
; C2-NEXT: ldw x,_w0
; C2-NEXT: tnz a
; C2-NEXT: jrmi L12
; C2-NEXT: dec a
; C2-NEXT: rvf
; C2-NEXT: tnz a
; C2-NEXT: jrslt L12
; C2-NEXT: ld a,_b1
; C2-NEXT: cp a,#0
; C2-NEXT: jrugt L12
; C2: call c_getyfx
; C2-NEXT: tnzw y

; Compares with 1 and -1 become a decrement or an increment (in the late
; phase) when the register and the carry are dead.
_c3_one:
FL:
	ld	a,_b0
	cp	a,#1
	jreq	L20
	ldw	x,_w0
	cpw	x,#65535
	jrne	L20
	ld	a,_b1
	cp	a,#255
	jrult	L20
	ld	a,_b2
	cp	a,#1
	jrne	L20
	ld	_b3,a
	mov	_path,#1
	ret
L20:
	mov	_path,#2
	ret
FL:
; C3-LABEL: _c3_one:
; C3-NEXT: ld a,_b0
; C3-NEXT: dec a
; C3-NEXT: jreq L20
; C3-NEXT: ldw x,_w0
; C3-NEXT: incw x
; C3-NEXT: jrne L20
; C3-NEXT: ld a,_b1
; C3-NEXT: cp a,#255
; C3: ld a,_b2
; C3-NEXT: cp a,#1

; A test of a register whose flags a load or a store just set goes; after
; a write of part of it, or a run-time routine (whose flags are its own),
; it stays.
_t0_tests:
FL:
	ld	a,_b0
	tnz	a
	jreq	L30
	ld	_b1,a
	tnz	a
	jrmi	L30
	ld	xl,a
	tnzw	x
	jreq	L30
	clr	c_x
	ldw	x,#_w0
	call	c_getyfx
	tnzw	y
	jrne	L30
	mov	_path,#1
	ret
L30:
	mov	_path,#2
	ret
FL:
; T0-LABEL: _t0_tests:
; T0-NEXT: ld a,_b0
; T0-NEXT: jreq L30
; T0-NEXT: ld _b1,a
; T0-NEXT: jrmi L30
; T0-NEXT: ld xl,a
; T0-NEXT: tnzw x
; T0: call c_getyfx
; T0-NEXT: tnzw y

; After a clear, a test of the register decides its branch.
_t6_clear:
FL:
	clr	a
	ld	_b0,a
	tnz	a
	jreq	L40
	mov	_path,#1
	ret
L40:
	clr	a
	inc	a
	tnz	a
	jrne	L42
	mov	_path,#2
	ret
L42:
	mov	_path,#3
	ret
FL:
; T6-LABEL: _t6_clear:
; T6-NEXT: clr a
; T6-NEXT: ld _b0,a
; T6-NEXT: jra L40
; T6: L40:
; T6-NEXT: clr a
; T6-NEXT: inc a
; T6-NEXT: tnz a

; A test of memory that every path reaches with the flags of the same
; byte goes; one that A holds becomes "tnz a"; a store between stops it.
_t1_memory:
FL:
	ld	a,_b0
	jreq	L50
	inc	_b0
L50:
	tnz	_b0
	jreq	L52
	ld	a,_b1
	tnz	_b1
	jrmi	L52
	inc	_b2
	ld	_b3,a
	tnz	_b2
	jrmi	L52
	mov	_path,#1
	ret
L52:
	mov	_path,#2
	ret
FL:
; T1-LABEL: _t1_memory:
; T1: L50:
; T1-NEXT: jreq L52
; T1-NEXT: ld a,_b1
; T1-NEXT: tnz a
; T1: ld _b3,a
; T1-NEXT: tnz _b2

; A compare whose successors subtract the same operand becomes the
; subtraction, when A is dead where none is made.
_s4_subtract:
FL:
	ld	a,_b0
	cp	a,_b1
	jrult	L60
	sub	a,_b1
	ld	_b2,a
	mov	_path,#1
	ret
L60:
	sub	a,_b1
	ld	_b3,a
	cp	a,_b4
	jrult	L62
	sub	a,_b4
	ld	_b5,a
	mov	_path,#2
	ret
L62:
	mov	_path,#3
	ret
FL:
; S4-LABEL: _s4_subtract:
; S4-NEXT: ld a,_b0
; S4-NEXT: sub a,_b1
; S4-NEXT: jrult L60
; S4-NEXT: ld _b2,a
; S4: L60:
; S4-NEXT: ld _b3,a
; S4-NEXT: sub a,_b4
; S4-NEXT: jrult L62
; S4-NEXT: ld _b5,a
_s4_live:
FL:
	ld	a,_b0
	cp	a,_b1
	jrult	L64
	sub	a,_b1
	ld	_b2,a
	mov	_path,#1
	ret
L64:
	ld	_b3,a
	mov	_path,#2
	ret
FL:
; S4-LABEL: _s4_live:
; S4-NEXT: ld a,_b0
; S4-NEXT: cp a,_b1
; S4-NEXT: jrult L64
; S4-NEXT: sub a,_b1

; Clears twice, an operation on a byte just stored from A (when A and V
; are dead), a dead operation on A, and a second clear of c_x.
_m0_memory:
FL:
	clr	_b0
	clr	_b0
	ld	a,_b1
	ld	_b2,a
	inc	_b2
	ld	a,_b3
	ld	_b4,a
	inc	_b4
	jrv	L70
	ld	_b5,a
	inc	a
	clr	c_x
	ld	a,_b6
	clr	c_x
	ldw	x,#_b0
	ld	(x),a
	clr	c_x
L70:
	mov	_path,#1
	ret
FL:
; M0-LABEL: _m0_memory:
; M0-NEXT: clr _b0
; M0-NEXT: ld a,_b1
; M0-NEXT: inc a
; M0-NEXT: ld _b2,a
; M0-NEXT: ld a,_b3
; M0-NEXT: ld _b4,a
; M0-NEXT: inc _b4
; M0-NEXT: jrv L70
; M0-NEXT: ld _b5,a
; M0-NEXT: clr c_x
; M0-NEXT: ld a,_b6
; M0-NEXT: ldw x,#_b0
; M0-NEXT: ld (x),a
; M0-NEXT: clr c_x

; A holds m already: "ld m,a / ld a,src / add a,m" is "ld m,a / add a,src";
; with a label between, other paths come with another A.
_m1_swap:
FL:
	ld	a,_b0
	ld	_b1,a
	ld	a,_b2
	add	a,_b1
	ld	_b3,a
	ld	_b4,a
L80:
	ld	a,_b5
	and	a,_b4
	ld	_b6,a
	dec	_n
	jrne	L80
	ret
FL:
; M1-LABEL: _m1_swap:
; M1-NEXT: ld a,_b0
; M1-NEXT: ld _b1,a
; M1-NEXT: add a,_b2
; M1-NEXT: ld _b3,a
; M1-NEXT: ld _b4,a
; M1-NEXT: L80:
; M1-NEXT: ld a,_b5
; M1-NEXT: and a,_b4

; An index computed again from the same byte: the second computation goes
; when nothing between changes the byte or X, and what else it wrote (A
; here) is dead or unchanged. A store to the byte, a store through a
; pointer, a call, or A read after it keeps the second computation.
_m4_again:
FL:
	ld	a,_b0
	clrw	x
	ld	xl,a
	sllw	x
	addw	x,#100
	ldw	_w0,x
	ld	a,_b1
	ld	_b2,a
	ld	a,_b0
	clrw	x
	ld	xl,a
	sllw	x
	addw	x,#100
	ldw	_w1,x
	ret
FL:
; M4-LABEL: _m4_again:
; M4-NEXT: ld a,_b0
; M4-NEXT: clrw x
; M4-NEXT: ld xl,a
; M4-NEXT: sllw x
; M4-NEXT: addw x,#100
; M4-NEXT: ldw _w0,x
; M4-NEXT: ld a,_b1
; M4-NEXT: ld _b2,a
; M4-NEXT: ldw _w1,x
; M4-NEXT: ret
; A load on one side only. The first computation left A holding _b0, so
; the second one's own reload has nothing to pair with; the second
; computation's reload of _b3 is paired with nothing, _b3 being what A
; already holds. After a store into _b3, or A changed, both stay.
_m4_extra_loads:
FL:
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w0,x
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w1,x
	ld	a,_b3
	mov	_b4,#1
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w2,x
	ld	a,_b3
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w3,x
	ld	a,_b3
	mov	_b3,#1
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w0,x
	ld	a,_b3
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w1,x
	ld	a,_b5
	mov	_b4,#2
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w2,x
	inc	a
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w3,x
	ret
FL:
; M4-LABEL: _m4_extra_loads:
; M4-NEXT: ld a,_b0
; M4-NEXT: clrw x
; M4-NEXT: ld xl,a
; M4-NEXT: addw x,#100
; M4-NEXT: ldw _w0,x
; M4-NEXT: ldw _w1,x
; M4-NEXT: ld a,_b3
; M4-NEXT: mov _b4,#1
; M4-NEXT: clrw x
; M4-NEXT: ld xl,a
; M4-NEXT: addw x,#100
; M4-NEXT: ldw _w2,x
; M4-NEXT: ldw _w3,x
; M4-NEXT: ld a,_b3
; M4-NEXT: mov _b3,#1
; M4-COUNT-2: addw x,#100
; M4: inc a
; M4-COUNT-1: addw x,#100
; M4-NEXT: ldw _w3,x
; M4-NEXT: ret
_m4_guards:
FL:
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w0,x
	mov	_b0,#3
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w1,x
	ldw	y,#_b0
	ld	(y),a
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w2,x
	call	_g0
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w3,x
	ld	a,_b1
	ld	_b2,a
	ld	a,_b0
	clrw	x
	ld	xl,a
	addw	x,#100
	ldw	_w0,x
	ld	_b3,a
	ret
FL:
; M4-LABEL: _m4_guards:
; M4-COUNT-5: addw x,#100
; M4: ret
	xref	_b0,_b1,_b2,_b3,_b4,_b5,_b6,_path,_w0,_w1,_w2,_w3,_g0,c_getyfx
	xref.b	_n,c_x
	end
