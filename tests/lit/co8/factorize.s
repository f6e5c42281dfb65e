; Code factorization (-f): repeated runs become subroutines at the end of
; the function, called (or jumped to) from every place; then the clean-up.
; Every rule is off, so that only the factorization changes the text. The
; equivalence check (sim.equiv.lit.factorize) runs every function here
; before and after co8 -f 4 with all rules.
; RUN: co8 %no_rewrites -f 4 %s | FileCheck --check-prefix=F4 %s
; RUN: co8 %no_rewrites -f 5 %s | FileCheck --check-prefix=F5 %s
; RUN: co8 %no_rewrites -f 7 %s | FileCheck --check-prefix=F7 %s
; RUN: co8 %no_rewrites -f 4 -c %s | FileCheck --check-prefix=COMMENTS %s
	switch	.text

; Three lines of 3 + 2 + 3 bytes, twice: profit (2 - 1) * (8 - 1) - 1 = 6.
; The second call is followed by the return: it becomes a jump to the
; subroutine, which then follows it, so the jump goes too.
_near:
FL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	call	_g
	ld	a,_x
	add	a,#5
	ld	_y,a
	ret
FL:
; F4-LABEL: _near:
; F4-NEXT: call LC001
; F4-NEXT: call _g
; F4-NEXT: LC001:
; F4-NEXT: ld a,_x
; F4-NEXT: add a,#5
; F4-NEXT: ld _y,a
; F4-NEXT: ret
; F7-LABEL: _near:
; F7-NEXT: ld a,_x
; F7-NEXT: add a,#5
; F7-NEXT: ld _y,a
; F7-NEXT: call _g
; F7-NEXT: ld a,_x
; F7-NOT: {{^}}LC
; COMMENTS-LABEL: _near:
; COMMENTS-NEXT: call LC001
; COMMENTS-NEXT: call _g
; COMMENTS-NEXT: ;***** call LC001{{$}}
; COMMENTS-NEXT: ;***** ret {{$}}
; COMMENTS-NEXT: ;***** jp LC001{{$}}
; COMMENTS-NEXT: LC001:

; Four one-byte lines three times (size 4, profit 5): near with -f 4 and
; -f 5. Three one-byte lines (size 3) never. Made labels count on over the
; whole file.
_ones:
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
	rlwa	x,a
	rrwa	x,a
	swapw	x
	ld	_x,a
	rlwa	x,a
	rrwa	x,a
	swapw	x
	ld	_y,a
	rlwa	x,a
	rrwa	x,a
	swapw	x
	ret
FL:
; F4-LABEL: _ones:
; F4-NEXT: call LC002
; F4-NEXT: ld _y,a
; F4-NEXT: call LC002
; F4-NEXT: ld _x,a
; F4-NEXT: call LC002
; F4-NEXT: rlwa x,a
; F4: ld _y,a
; F4-NEXT: rlwa x,a
; F4-NEXT: rrwa x,a
; F4-NEXT: swapw x
; F4-NEXT: ret
; F4-NEXT: LC002:
; F4-NEXT: incw x
; F4-NEXT: sllw x
; F4-NEXT: exgw x,y
; F4-NEXT: decw x
; F4-NEXT: ret
; F5-LABEL: _ones:
; F5-NEXT: call LC002
; F7-LABEL: _ones:
; F7-NEXT: incw x

; A stack-relative operand never joins a run; a push and its pop inside a
; called run are fine.
_stack:
FL:
	subw	sp,#2
	ld	a,(1,sp)
	add	a,#1
	ld	_y,a
	push	a
	ld	a,_x
	pop	a
	ld	(1,sp),a
	ld	a,(1,sp)
	add	a,#1
	ld	_y,a
	push	a
	ld	a,_x
	pop	a
	addw	sp,#2
	ret
FL:
; F4-LABEL: _stack:
; F4-NEXT: subw sp,#2
; F4-NEXT: ld a,(1,sp)
; F4-NEXT: call LC003
; F4-NEXT: ld (1,sp),a
; F4-NEXT: ld a,(1,sp)
; F4-NEXT: call LC003
; F4-NEXT: addw sp,#2
; F4-NEXT: ret
; F4-NEXT: LC003:
; F4-NEXT: add a,#1
; F4-NEXT: ld _y,a
; F4-NEXT: push a
; F4-NEXT: ld a,_x
; F4-NEXT: pop a
; F4-NEXT: ret

; A volatile line (VL:) stays where it is: the run around it is shorter.
_volatile:
FL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	ld	_port,a
VL:
	ld	a,_x
	add	a,#5
	ld	_y,a
	ld	_port,a
VL:
	ret
FL:
; F4-LABEL: _volatile:
; F4-NEXT: call LC004
; F4-NEXT: ld _port,a
; F4-NEXT: call LC004
; F4-NEXT: ld _port,a
; F4-NEXT: ret
; F4-NEXT: LC004:
; F4-NEXT: ld a,_x

; A call whose stacked argument was pushed before the run: the callee would
; find the return address of the subroutine where it looks for its
; argument. Never extracted, with the generator's hint (nsa) or without.
_pushed:
FL:
L1:
	push	#1
	nsa	L1
	ld	a,_x
	add	a,#5
	call	_g
	pop	a
	ld	_y,a
L2:
	push	#2
	nsa	L2
	ld	a,_x
	add	a,#5
	call	_g
	pop	a
	ret
FL:
; F4-LABEL: _pushed:
; F4-NOT: {{^}}LC
; F4: ret
_unhinted:
FL:
	push	#1
	ld	a,_x
	add	a,#5
	call	_g
	pop	a
	ld	_y,a
	push	#2
	ld	a,_x
	add	a,#5
	call	_g
	pop	a
	ret
FL:
; F4-LABEL: _unhinted:
; F4-NOT: {{^}}LC
; F4: ret

; With nothing pushed before them (a frame is no argument: no call's
; release takes it), runs with calls are extracted; in the subroutine the
; call before the return becomes a jump.
_framed:
FL:
	subw	sp,#3
	ld	a,_x
	add	a,#5
	call	_g
	ld	_y,a
	ld	a,_x
	add	a,#5
	call	_g
	tnz	a
	jreq	L4
	ld	_y,a
L4:
	addw	sp,#3
	ret
FL:
; F4-LABEL: _framed:
; F4-NEXT: subw sp,#3
; F4-NEXT: call LC005
; F4-NEXT: ld _y,a
; F4-NEXT: call LC005
; F4-NEXT: tnz a
; F4-NEXT: jreq L4
; F4-NEXT: ld _y,a
; F4-NEXT: L4:
; F4-NEXT: addw sp,#3
; F4-NEXT: ret
; F4-NEXT: LC005:
; F4-NEXT: ld a,_x
; F4-NEXT: add a,#5
; F4-NEXT: jp _g

; A run that ends by leaving the function is reached by a jump; it may
; leave the stack as it likes.
_leaving:
FL:
	ld	a,_x
	add	a,#5
	tnz	a
	jreq	L3
	ld	_y,a
	ld	a,_x
	add	a,#5
	ld	_y,a
	ret
L3:
	ld	a,_x
	add	a,#5
	ld	_y,a
	ret
FL:
; F4-LABEL: _leaving:
; F4-NEXT: ld a,_x
; F4-NEXT: add a,#5
; F4-NEXT: tnz a
; F4-NEXT: jreq L3
; F4-NEXT: ld _y,a
; F4-NEXT: jp LC006
; F4-NEXT: L3:
; F4-NEXT: LC006:
; F4-NEXT: ld a,_x
; F4-NEXT: add a,#5
; F4-NEXT: ld _y,a
; F4-NEXT: ret

; The clean-up runs whatever was extracted: a call before a return becomes
; a jump; a jump to the label right after it goes, with the label when
; nothing else names it; a kept (volatile) call or jump stays.
_tail:
FL:
	ld	a,_x
	tnz	a
	jreq	L5
	call	_g
	ret
L5:
	jp	L6
; a comment
L6:
	call	_g
VL:
	ret
FL:
; F7-LABEL: _tail:
; F7-NEXT: ld a,_x
; F7-NEXT: tnz a
; F7-NEXT: jreq L5
; F7-NEXT: jp _g
; F7-NEXT: L5:
; F7-NEXT: ; a comment
; F7-NEXT: call _g
; F7-NEXT: ret
; COMMENTS-LABEL: _tail:
; COMMENTS: ;***** call _g{{$}}
; COMMENTS-NEXT: ;***** ret {{$}}
; COMMENTS-NEXT: jp _g
; COMMENTS-NEXT: L5:
; COMMENTS-NEXT: ;***** jp L6{{$}}
; COMMENTS-NEXT: ; a comment
; COMMENTS-NEXT: call _g
	xref	_x,_y,_g,_port
	end
