; Code factorization on forms that no program runs as written: the far
; style, pushes left on the stack by runs that leave the function, chunks
; that keep their text, and the guards of the clean-up.
; equiv8: text only
; RUN: co8 %no_rewrites -f 4 %s | FileCheck --check-prefix=F4 %s
; RUN: co8 %no_rewrites -f 5 %s | FileCheck --check-prefix=F5 %s
	switch	.text

; Far style (only retf returns, scross on): "callf", "jpf" and "retf", runs
; of 5 bytes and more, and a profit of -f + 2.
_far:
FL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	callf	_g
	ld	a,_x
	add	a,#5
	ld	_y,a
	retf
FL:
; F4-LABEL: _far:
; F4-NEXT: callf LC001
; F4-NEXT: callf _g
; F4-NEXT: LC001:
; F4-NEXT: ld a,_x
; F4-NEXT: add a,#5
; F4-NEXT: ld _y,a
; F4-NEXT: retf
; F5-LABEL: _far:
; F5-NEXT: ld a,_x

; Four one-byte lines three times: 4 bytes are too few for the far style.
_far_ones:
FL:
	incw	x
	sllw	x
	exgw	x,y
	decw	x
	ld	_y,a
	incw	x
	sllw	x
	exgw	x,y
	decw	x
	ld	_x,a
	incw	x
	sllw	x
	exgw	x,y
	decw	x
	retf
FL:
; F4-LABEL: _far_ones:
; F4-NEXT: incw x
; F4-NOT: {{^}}LC
; F4: retf

; Without scross the style is near even with no return at all.
	scross	off
_no_return:
FL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	call	_g
	ld	a,_x
	add	a,#5
	ld	_y,a
	jp	_h
FL:
; F4-LABEL: _no_return:
; F4-NEXT: call LC002
; F4-NEXT: call _g
; F4-NEXT: call LC002
; F4-NEXT: jp _h
; F4-NEXT: LC002:

; A run that leaves a push on the stack is extracted only when it leaves
; the function too; it is then reached by a jump. A call whose stacked
; argument may lie below the run (here the release after the second call
; takes it with the first) keeps its run in place.
_pushing:
FL:
	tnz	a
	jreq	L1
	push	a
	ld	a,_x
	ld	_y,a
	jp	_h
L1:
	push	a
	ld	a,_x
	ld	_y,a
	jp	_h
FL:
; F4-LABEL: _pushing:
; F4-NEXT: tnz a
; F4-NEXT: jreq L1
; F4-NEXT: jp LC003
; F4-NEXT: L1:
; F4-NEXT: LC003:
; F4-NEXT: push a
_push_kept:
FL:
	push	a
	ld	a,_x
	ld	_y,a
	call	_g
	push	a
	ld	a,_x
	ld	_y,a
	call	_g
	addw	sp,#2
	ret
FL:
; F4-LABEL: _push_kept:
; F4-NEXT: push a
; F4-NOT: {{^}}LC
; F4: ret

; Both ret and retf: the chunk keeps its text, without the clean-up.
	scross	on
_mixed:
FL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	call	_g
	ld	a,_x
	add	a,#5
	ld	_y,a
	tnz	a
	jreq	L2
	retf
L2:
	call	_g
	ret
FL:
; F4-LABEL: _mixed:
; F4-NEXT: ld a,_x
; F4: L2:
; F4-NEXT: call _g
; F4-NEXT: ret

; The clean-up keeps a table jump's call before a return (it reads the
; table after the call), a call written as a bare name, and a kept return.
_guards:
FL:
	tnz	a
	jreq	L3
	call	c_jltab
	ret
L3:
	tnz	a
	jreq	L4
	_g
	ret
L4:
	call	_g
	ret
VL:
FL:
; F4-LABEL: _guards:
; F4: call c_jltab
; F4-NEXT: ret
; F4: _g
; F4-NEXT: ret
; F4: call _g
; F4-NEXT: ret
	xref	_x,_y,_g,_h
	end
