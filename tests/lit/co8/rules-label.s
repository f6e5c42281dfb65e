; Cross-jumping, loads every way in provides, hoisting, stores sunk out of
; loops and arithmetic undone after a store, each alone
; (they wait for the late phase, which they ask for themselves): where
; they apply, and where a guard stops them. The equivalence check
; (sim.equiv.lit) runs every function here before and after co8 with all
; rules.
; RUN: co8 %only_f0 %s | FileCheck --check-prefix=F0 %s
; RUN: co8 %only_m2 %s | FileCheck --check-prefix=M2 %s
; RUN: co8 %only_i4 %s | FileCheck --check-prefix=I4 %s
; RUN: co8 %only_m3 %s | FileCheck --check-prefix=M3 %s
; RUN: co8 %only_s5 %s | FileCheck --check-prefix=S5 %s
	switch	.text

; The same store before both ways into a label goes behind it.
_f0_all:
FL:
	ld	a,_b0
	jreq	L200
	ld	a,#1
	ld	_b1,a
	jra	L202
L200:
	ld	a,#2
	ld	_b1,a
L202:
	mov	_path,#1
	ret
FL:
; F0-LABEL: _f0_all:
; F0-NEXT: ld a,_b0
; F0-NEXT: jreq L200
; F0-NEXT: ld a,#1
; F0-NEXT: jra L202
; F0-NEXT: L200:
; F0-NEXT: ld a,#2
; F0-NEXT: L202:
; F0-NEXT: ld _b1,a
; F0-NEXT: mov _path,#1

; Two of three ways run the same line: one of them keeps it under a new
; label, the other jumps there.
_f0_some:
FL:
	ld	a,_b0
	jreq	L210
	cp	a,#5
	jreq	L212
	mov	_b2,#7
	jra	L214
L210:
	mov	_b2,#7
	jra	L214
L212:
	mov	_b3,#1
L214:
	mov	_path,#1
	ret
FL:
; F0-LABEL: _f0_some:
; F0: jreq L212
; F0-NEXT: jpf L210
; F0-NEXT: L210:
; F0-NEXT: mov _b2,#7
; F0-NEXT: jra L214
; F0-NEXT: L212:
; F0-NEXT: mov _b3,#1

; Lines that differ only in their mnemonic ("swap" and "tnz" of one byte)
; are not the same line.
_f0_rows:
FL:
	ld	a,_b0
	jreq	L216
	swap	_b1
	jra	L218
L216:
	tnz	_b1
L218:
	mov	_path,#1
	ret
FL:
; F0-LABEL: _f0_rows:
; F0: swap _b1
; F0-NEXT: jra L218
; F0-NEXT: L216:
; F0-NEXT: tnz _b1

; Both successors of a branch begin with the same line: it moves before
; the branch, unless it writes the flag that the branch tests.
_m2_hoist:
FL:
	ld	a,_b0
	cp	a,_b1
	jrult	L220
	inc	a
	ld	_b2,a
	mov	_path,#1
	ret
L220:
	inc	a
	ld	_b3,a
	tnz	a
	jreq	L222
	ld	a,#1
	ld	_b4,a
	mov	_path,#2
	ret
L222:
	ld	a,#1
	ld	_b5,a
	mov	_path,#3
	ret
FL:
; M2-LABEL: _m2_hoist:
; M2-NEXT: ld a,_b0
; M2-NEXT: cp a,_b1
; M2-NEXT: inc a
; M2-NEXT: jrult L220
; M2-NEXT: ld _b2,a
; M2: L220:
; M2-NEXT: ld _b3,a
; M2-NEXT: tnz a
; M2-NEXT: jreq L222
; M2-NEXT: ld a,#1

; "subw x,#2 / ldw m,x / addw x,#2": X keeps its value while it is read,
; and the store follows its last reader. A read of the stored word, or an
; access through a pointer, on the way stops it.
_i4_undo:
FL:
	ldw	x,_w0
	subw	x,#2
	ldw	_w1,x
	addw	x,#2
	ldw	_w2,x
	ldw	x,_w3
	ldw	_w0,x
	ldw	y,_w0
	decw	y
	ldw	_w1,y
	incw	y
	ldw	x,_w1
	ldw	_w2,y
	ldw	y,#0
	ldw	_w3,y
	ldw	x,_w0
	subw	x,#2
	ldw	_w1,x
	addw	x,#2
	ldw	y,_w2
	ld	a,(y)
	ldw	_w2,x
	ret
FL:
; I4-LABEL: _i4_undo:
; I4-NEXT: ldw x,_w0
; I4-NEXT: ldw _w2,x
; I4-NEXT: subw x,#2
; I4-NEXT: ldw _w1,x
; I4-NEXT: ldw x,_w3
; I4-NEXT: ldw _w0,x
; I4-NEXT: ldw y,_w0
; I4-NEXT: decw y
; I4-NEXT: ldw _w1,y
; I4-NEXT: incw y
; I4: ldw _w1,x
; I4-NEXT: addw x,#2
; I4-NEXT: ldw y,_w2

; A load that every branch into a label has done already moves before the
; label: out of a loop whose back branch reloads the same word or has
; stored it. A store through a pointer, or a write of the register, on a
; way back keeps it in the loop.
_m3_loop:
FL:
	clr	a
L230:
	ldw	x,_w0
	add	a,#1
	dec	_b0
	jrne	L230
	ld	_b1,a
	ldw	_w1,x
	ldw	y,_w0
L232:
	ldw	x,_w0
	incw	x
	ldw	_w0,x
	dec	_b0
	jrne	L232
	ldw	_w1,y
	ret
FL:
; M3-LABEL: _m3_loop:
; M3-NEXT: clr a
; M3-NEXT: ldw x,_w0
; M3-NEXT: L230:
; M3-NEXT: add a,#1
; M3: ldw y,_w0
; M3-NEXT: ldw x,_w0
; M3-NEXT: L232:
; M3-NEXT: incw x
_m3_guards:
FL:
	clr	a
L234:
	ldw	x,_w0
	ldw	y,_w2
	ld	(y),a
	dec	_b0
	jrne	L234
	ldw	_w1,x
L236:
	ldw	x,_w0
	ld	a,_b0
	clrw	x
	ld	xl,a
	dec	_b0
	jrne	L236
	ldw	_w1,x
	ret
FL:
; M3-LABEL: _m3_guards:
; M3-NEXT: clr a
; M3-NEXT: L234:
; M3-NEXT: ldw x,_w0
; M3: L236:
; M3-NEXT: ldw x,_w0

; A store in a loop whose place nothing else in the loop touches is done
; once after the loop; exits after it go through it. An exit before the
; store, or a read of its place in the loop, keeps it there.
_s5_sink:
FL:
	ld	a,_b0
L240:
	inc	a
	ld	_b1,a
	dec	_b2
	jrne	L240
	ld	a,_b0
L242:
	inc	a
	ld	_b1,a
	cp	a,_b3
	jreq	L244
	dec	_b2
	jrne	L242
L244:
	ret
FL:
; S5-LABEL: _s5_sink:
; S5-NEXT: ld a,_b0
; S5-NEXT: L240:
; S5-NEXT: inc a
; S5-NEXT: dec _b2
; S5-NEXT: jrne L240
; S5-NEXT: ld _b1,a
; S5-NEXT: ld a,_b0
; S5-NEXT: L242:
; S5-NEXT: inc a
; S5-NEXT: cp a,_b3
; S5-NEXT: jreq [[EXIT:LC[0-9]+]]
; S5-NEXT: dec _b2
; S5-NEXT: jrne L242
; S5-NEXT: [[EXIT]]:
; S5-NEXT: ld _b1,a
; S5-NEXT: ret
_s5_guards:
FL:
	ld	a,_b0
L246:
	inc	a
	cp	a,_b3
	jreq	L248
	ld	_b1,a
	dec	_b2
	jrne	L246
L248:
	ld	a,_b0
L250:
	add	a,_b1
	ld	_b1,a
	dec	_b2
	jrne	L250
	ret
FL:
; S5-LABEL: _s5_guards:
; S5: jreq L248
; S5-NEXT: ld _b1,a
; S5: add a,_b1
; S5-NEXT: ld _b1,a
; S5-NEXT: dec _b2
	xref	_b0,_b1,_b2,_b3,_b4,_b5,_path,_w0,_w1,_w2,_w3,_g0
	end
