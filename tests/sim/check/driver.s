; Driver of the run-time library checks. check_runtime.py writes the cases
; (cases.s, assembled with this file): for every routine a descriptor, and
; a table of records, each a routine number, the input bytes and the
; expected output bytes.
;
; A machine state is 34 bytes: A, X, Y, c_x (3), c_y (3), c_lreg (4), CC,
; the 16 bytes of mem, RAM for the memory operands, and a word that the
; driver pushes before the call for the routines that take one from the
; stack (and pops after it). For each record the
; driver fills a state with pseudo-random bytes (CC with the interrupts
; masked), puts the inputs at the offsets that the descriptor's in-map
; names, loads the machine from it and calls the routine. The state after
; the call must equal the state before, with the expected outputs at the
; offsets of the out-map, in every bit that the descriptor's care mask
; keeps: so a routine that writes a register or a byte of mem that it may
; not write fails like one that computes a wrong result.
;
; After the run: failures (a word) counts the failed records, and log
; holds the first LOG_ENTRIES of them: the record's number (a word), the
; state before and the state after the call.
	xdef	_main, failures, cases_run, log, mem
	xref	descriptors, records, record_count
	xref.b	c_x, c_y, c_lreg

STATE:	equ	34
OFF_CC:	equ	15
OFF_MEM:	equ	16
OFF_STACK:	equ	32
MEM_END:	equ	32
LOG_ENTRIES:	equ	4
ENTRY:	equ	2+STATE+STATE

; A descriptor: the routine's address (24 bits), its call (bit 0: callf;
; bit 1: the stack word pushed), the input and output counts, the in-map,
; the out-map, the care mask.
D_ADDRESS:	equ	0
D_FAR:	equ	3
D_IN:	equ	4
D_OUT:	equ	5
D_INMAP:	equ	6
D_OUTMAP:	equ	8
D_CARE:	equ	10
D_SIZE:	equ	12

; Copies \3 bytes from \2 to \1.
copy:	macro
	mov	\1,\2
	mov	\1+1,\2+1
	mov	\1+2,\2+2
	if	\3 = 4
	mov	\1+3,\2+3
	endif
	endm

	switch	.text
_main:
	mov	rec,#page(records)
	ldw	x,#records
	ldw	rec+1,x
	ldw	x,#$ace1
	ldw	seed,x
	clrw	x
	ldw	failures,x
	ldw	cases_run,x
next_case:
	ldw	x,cases_run
	cpw	x,record_count
	jrne	1$
	ldw	x,failures
	ret
1$:
; A state of noise, the interrupts masked, before the call and as
; expected after it: bytes of a step from a start, both random.
	call	random
	push	a
	call	random
	clrw	y
2$:	ld	(pre,y),a
	ld	(want,y),a
	add	a,(1,sp)
	incw	y
	cpw	y,#STATE
	jrne	2$
	pop	a
	ld	a,pre+OFF_CC
	and	a,#$97
	or	a,#$28
	ld	pre+OFF_CC,a
	ld	want+OFF_CC,a
; The descriptor.
	call	next_byte
	ld	xl,a
	ld	a,#D_SIZE
	mul	x,a
	addw	x,#descriptors
	ldw	desc,x
; The inputs.
	ld	a,(D_IN,x)
	ldw	x,(D_INMAP,x)
	ldw	y,x
	call	fill
; The expected state: the state before, with the outputs.
	ldw	x,desc
	ld	a,(D_OUT,x)
	ldw	x,(D_OUTMAP,x)
	ldw	y,x
	call	expect
; The call: mem, the pseudo registers, the registers, the flags last.
	ldw	x,desc
	ld	a,(x)
	ld	target,a
	ldw	x,(1,x)
	ldw	target+1,x
	ldw	x,#OFF_MEM
4$:	ld	a,(pre,x)
	ld	(mem-OFF_MEM,x),a
	incw	x
	cpw	x,#MEM_END
	jrne	4$
	copy	c_x,pre+5,3
	copy	c_y,pre+8,3
	copy	c_lreg,pre+11,4
	ldw	x,desc
	ld	a,(D_FAR,x)
	ld	call_kind,a
	and	a,#2
	jreq	41$
	push	pre+OFF_STACK+1
	push	pre+OFF_STACK
41$:	btjt	call_kind,#0,far_call
	ldw	x,target+1
	ldw	target,x
	ld	a,pre
	ldw	x,pre+1
	ldw	y,pre+3
	push	pre+OFF_CC
	pop	cc
	call	[target.w]
	jra	called
far_call:
	ld	a,pre
	ldw	x,pre+1
	ldw	y,pre+3
	push	pre+OFF_CC
	pop	cc
	callf	[target.e]
called:
	push	cc
	pop	got+OFF_CC
	ld	got,a
	ldw	got+1,x
	ldw	got+3,y
	copy	got+5,c_x,3
	copy	got+8,c_y,3
	copy	got+11,c_lreg,4
	btjf	call_kind,#1,60$
	pop	got+OFF_STACK
	pop	got+OFF_STACK+1
	jra	61$
60$:	mov	got+OFF_STACK,pre+OFF_STACK
	mov	got+OFF_STACK+1,pre+OFF_STACK+1
61$:	ldw	x,#OFF_MEM
7$:	ld	a,(mem-OFF_MEM,x)
	ld	(got,x),a
	incw	x
	cpw	x,#MEM_END
	jrne	7$
; The comparison under the care mask.
	ldw	x,desc
	ldw	x,(D_CARE,x)
	ldw	y,x
	clrw	x
8$:	ld	a,(got,x)
	xor	a,(want,x)
	and	a,(y)
	jrne	failed
	incw	x
	incw	y
	cpw	x,#STATE
	jrne	8$
counted:
	ldw	x,cases_run
	incw	x
	ldw	cases_run,x
	jp	next_case

failed:
	ldw	x,failures
	incw	x
	ldw	failures,x
	cpw	x,#LOG_ENTRIES
	jrugt	counted
	decw	x
	ld	a,#ENTRY
	mul	x,a
	addw	x,#log
	ldw	y,cases_run
	ldw	(x),y
	incw	x
	incw	x
	clrw	y
9$:	ld	a,(pre,y)
	ld	(x),a
	ld	a,(got,y)
	ld	(STATE,x),a
	incw	x
	incw	y
	cpw	y,#STATE
	jrne	9$
	jra	counted

; The next A bytes of the record, at the offsets of the map at Y: fill
; puts them into the state before the call and the one expected after it
; (inputs), expect into the expected one alone (outputs).
fill:
	mov	inputs,#1
	jra	fill_map
expect:
	clr	inputs
fill_map:
	tnz	a
	jreq	4$
	push	a
2$:	call	next_byte
	clrw	x
	push	a
	ld	a,(y)
	ld	xl,a
	pop	a
	ld	(want,x),a
	tnz	inputs
	jreq	3$
	ld	(pre,x),a
3$:	incw	y
	dec	(1,sp)
	jrne	2$
	pop	a
4$:	ret

; The next byte of the records; X and Y are kept.
next_byte:
	ldf	a,[rec.e]
	inc	rec+2
	jrne	1$
	inc	rec+1
	jrne	1$
	inc	rec
1$:	ret

; A pseudo-random byte, the high byte of a 16-bit congruential sequence
; (seed * 5 + 13849); X and Y are kept.
random:
	pushw	x
	ldw	x,seed
	pushw	x
	sllw	x
	sllw	x
	addw	x,(1,sp)
	addw	x,#13849
	ldw	seed,x
	ld	a,xh
	popw	x
	popw	x
	ret

	switch	.ubsct
rec:	ds.b	3
target:	ds.b	3

	switch	.bss
seed:	ds.w	1
desc:	ds.w	1
call_kind:	ds.b	1
inputs:	ds.b	1
failures:	ds.w	1
cases_run:	ds.w	1
pre:	ds.b	STATE
want:	ds.b	STATE
got:	ds.b	STATE
mem:	ds.b	16
log:	ds.b	LOG_ENTRIES*ENTRY
	end
