; 8-bit arithmetic, logic, shifts and their condition codes. Each case
; loads its operands, clears V, H, N, Z and C, runs one instruction and
; keeps A and the condition codes (V 80, H 10, N 04, Z 02, C 01) in the
; next two bytes of out.
; REQUIRES: sstm8
; RUN: run8 %s -d out:24 -d out+24:24 | FileCheck %s
; CHECK: status 0x0000

	xdef	_main, out

slot:	set	0
clean:	macro
	push	#$28		; interrupts stay off
	pop	cc
	endm
keep:	macro
	push	cc
	ld	out+slot,a
	pop	a
	and	a,#$97
	ld	out+slot+1,a
slot:	set	slot+2
	endm

_main:
	ld	a,#$7f
	clean
	add	a,#1		; 80 V H N
	keep
	ld	a,#$ff
	clean
	add	a,#1		; 00 H Z C
	keep
	ld	a,#$0f
	clean
	scf
	adc	a,#0		; 10 H
	keep
	ld	a,#$80
	clean
	sub	a,#1		; 7f V
	keep
	ld	a,#5
	clean
	sub	a,#6		; ff N C
	keep
	ld	a,#5
	clean
	scf
	sbc	a,#5		; ff N C
	keep
	ld	a,#$42
	clean
	cp	a,#$42		; 42 Z
	keep
	ld	a,#$10
	clean
	cp	a,#$20		; 10 N C
	keep
	ld	a,#$f0
	clean
	and	a,#$3c		; 30
	keep
	ld	a,#$f0
	clean
	or	a,#$0c		; fc N
	keep
	ld	a,#$ff
	clean
	xor	a,#$ff		; 00 Z
	keep
	ld	a,#$0f
	clean
	bcp	a,#$f0		; 0f Z
	keep
; CHECK: out: 80 94 00 13 10 10 7f 80 ff 05 ff 05 42 02 10 05 30 00 fc 04 00 02 0f 02
	ld	a,#1
	clean
	neg	a		; ff N C
	keep
	ld	a,#$80
	clean
	neg	a		; 80 V N C
	keep
	ld	a,#$55
	clean
	cpl	a		; aa N C
	keep
	ld	a,#$7f
	clean
	inc	a		; 80 V N
	keep
	ld	a,#$80
	clean
	dec	a		; 7f V
	keep
	ld	a,#$c1
	clean
	sla	a		; 82 N C
	keep
	ld	a,#$81
	clean
	srl	a		; 40 C
	keep
	ld	a,#$81
	clean
	sra	a		; c0 N C
	keep
	ld	a,#$80
	clean
	scf
	rlc	a		; 01 C
	keep
	ld	a,#1
	clean
	rrc	a		; 00 Z C
	keep
	ld	a,#$12
	clean
	swap	a		; 21
	keep
	ld	a,#$80
	clean
	tnz	a		; 80 N
	keep
; CHECK-NEXT: out+24: ff 05 80 85 aa 05 80 84 7f 80 82 05 40 01 c0 05 01 01 00 03 21 00 80 04
	clrw	x
	ret

	switch	.bss
out:	ds.b	48
