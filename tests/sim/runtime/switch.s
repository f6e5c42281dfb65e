; Jump tables of switch statements. These routines are jumped through, not
; returned from: each drops its return address and jumps to the case.
	include	"runtime.inc"
	xdef	c_jctab, c_jstab, c_jltab, d_jctab, d_jstab, d_jltab

	switch	.text

; c_jctab: jumps to entry A (a char) of the table of words that follows
; the call; each word is its label less the table's address.
; c_jstab: the same with the entry in X (an int). d_jctab, d_jstab: the
; same after callf, whose 24-bit return address, in c_x, is the table's.
c_jctab:
	clrw	x
	ld	xl,a
c_jstab:
	sllw	x
	popw	y
	pushw	y
	addw	x,(1,sp)
	ldw	x,(x)
	addw	x,(1,sp)
	popw	y
	jp	(x)

d_jctab:
	clrw	x
	ld	xl,a
d_jstab:
	sllw	x
	pop	c_x
	pop	c_x+1
	pop	c_x+2
	incw	x
	ldf	a,([c_x.e],x)
	push	a
	decw	x
	ldf	a,([c_x.e],x)
	push	a			; (1) the entry, a word
	clr	a
	tnz	(1,sp)
	jrpl	10$
	dec	a			; a label before the table
10$:	ldw	x,c_x+1
	addw	x,(1,sp)
	ldw	c_x+1,x
	adc	a,c_x
	ld	c_x,a
	popw	x
	jpf	[c_x.e]

; c_jltab: jumps by the long in c_lreg through the table at X: a word n,
; n entries of a long value and a word label, and the default label.
; d_jltab: the same after callf, to a label of the caller's page (in c_x).
; The return address is dropped first, so the search runs in line: X := the
; label. The low byte of c_lreg stays in A while the entries pass by; the
; other three bytes are compared only when it matches.
search:	macro
	ldw	y,x
	ldw	x,(x)
	incw	y
	incw	y
	tnzw	x
	jreq	\@e
	ld	a,c_lreg+3
\@l:	cp	a,(3,y)
	jreq	\@m
\@n:	addw	y,#6
	decw	x
	jrne	\@l
	jra	\@e
\@m:	ld	a,c_lreg+2
	cp	a,(2,y)
	jrne	\@r
	ld	a,c_lreg+1
	cp	a,(1,y)
	jrne	\@r
	ld	a,c_lreg
	cp	a,(y)
	jrne	\@r
	addw	y,#4
	jra	\@e
\@r:	ld	a,c_lreg+3
	jra	\@n
\@e:	ldw	y,(y)
	ldw	x,y
	endm

c_jltab:
	popw	y
	search
	jp	(x)

d_jltab:
	pop	c_x
	popw	y
	search
	ldw	c_x+1,x
	jpf	[c_x.e]
	end
