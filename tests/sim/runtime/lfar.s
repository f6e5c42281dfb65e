; The long routines on far memory: the operand at the far address c_x:X
; (c_x the page byte). Each copies the operand to the stack, runs the near
; routine on the copy and, for the forms that write memory, copies the
; result back. Besides what the near routine writes (A, X and Y at most,
; and c_lreg where it is the result) they keep A, X, Y and c_x, more than
; the routine table asks.
	include	"runtime.inc"
	xdef	c_fltor, c_rtofl
	xdef	c_fladd, c_flsub, c_fland, c_flor, c_flxor, c_flmul
	xdef	c_fldiv, c_flmod, c_fludv, c_flumd, c_flcmp, c_flzmp
	xdef	c_flgadd, c_flgsub, c_flgand, c_flgor, c_flgxor, c_flgmul
	xdef	c_flgneg, c_flglsh, c_flgrsh, c_flgursh, c_flgadc, c_flgsbc
	xref	rt_fget, rt_fput
	xref	c_ladd, c_lsub, c_land, c_lor, c_lxor, c_lmul
	xref	c_ldiv, c_lmod, c_ludv, c_lumd, c_lcmp, c_lzmp
	xref	c_lgadd, c_lgsub, c_lgand, c_lgor, c_lgxor, c_lgmul
	xref	c_lgneg, c_lglsh, c_lgrsh, c_lgursh, c_lgadc, c_lgsbc

	switch	.text

; c_fltor: c_lreg := the far long. Writes A.
c_fltor:
	sub	sp,#4
	call	rt_fget
	pop	c_lreg
	pop	c_lreg+1
	pop	c_lreg+2
	pop	c_lreg+3
	ret

; c_rtofl: the far long := c_lreg. Writes nothing else.
c_rtofl:
	push	a
	push	c_lreg+3
	push	c_lreg+2
	push	c_lreg+1
	push	c_lreg
	call	rt_fput
	addw	sp,#4
	pop	a
	ret

; c_fl...: c_lreg := c_lreg OP the far long (divisions, remainders and
; compares as their near forms). Write A (and nothing else).
c_fladd:	farop	c_ladd
c_flsub:	farop	c_lsub
c_fland:	farop	c_land
c_flor:	farop	c_lor
c_flxor:	farop	c_lxor
c_flmul:	farop	c_lmul
c_fldiv:	farop	c_ldiv
c_flmod:	farop	c_lmod
c_fludv:	farop	c_ludv
c_flumd:	farop	c_lumd
c_flcmp:	farop	c_lcmp
c_flzmp:	farop	c_lzmp

; c_flg...: the far long := the far long OP c_lreg (or shifted by A, plus
; or minus A, negated). Write A.
c_flgadd:	farop	c_lgadd,back
c_flgsub:	farop	c_lgsub,back
c_flgand:	farop	c_lgand,back
c_flgor:	farop	c_lgor,back
c_flgxor:	farop	c_lgxor,back
c_flgmul:	farop	c_lgmul,back
c_flgneg:	farop	c_lgneg,back
c_flglsh:	farop	c_lglsh,back
c_flgrsh:	farop	c_lgrsh,back
c_flgursh:	farop	c_lgursh,back
c_flgadc:	farop	c_lgadc,back
c_flgsbc:	farop	c_lgsbc,back

	farform	fltor
	farform	rtofl
	farform	fladd
	farform	flsub
	farform	fland
	farform	flor
	farform	flxor
	farform	flmul
	farform	fldiv
	farform	flmod
	farform	fludv
	farform	flumd
	farform	flcmp
	farform	flzmp
	farform	flgadd
	farform	flgsub
	farform	flgand
	farform	flgor
	farform	flgxor
	farform	flgmul
	farform	flgneg
	farform	flglsh
	farform	flgrsh
	farform	flgursh
	farform	flgadc
	farform	flgsbc
	end
