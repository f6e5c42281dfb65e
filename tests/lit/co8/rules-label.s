; Cross-jumping, hoisting and arithmetic undone after a store, each alone
; (they wait for the late phase, which they ask for themselves): where
; they apply, and where a guard stops them. The equivalence check
; (sim.equiv.lit) runs every function here before and after co8 with all
; rules.
; RUN: co8 %only_f0 %s | FileCheck --check-prefix=F0 %s
; RUN: co8 %only_m2 %s | FileCheck --check-prefix=M2 %s
; RUN: co8 %only_i4 %s | FileCheck --check-prefix=I4 %s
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
	xref	_b0,_b1,_b2,_b3,_b4,_b5,_path,_w0,_w1,_w2,_w3
	end
