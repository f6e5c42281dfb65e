; The float routines on far memory: the operand at the far address c_x:X
; (c_x the page byte), through a copy on the stack as for the longs
; (lfar.s). Besides their result they keep A, X, Y and c_x.
	include	"runtime.inc"
	xdef	c_ffadd, c_ffsub, c_ffmul, c_ffdiv, c_ffcmp, c_ffzmp
	xdef	c_ffgadd, c_ffgsub, c_ffgmul, c_ffgdiv, c_ffgneg
	xref	rt_fget, rt_fput
	xref	c_fadd, c_fsub, c_fmul, c_fdiv, c_fcmp, c_fzmp
	xref	c_fgadd, c_fgsub, c_fgmul, c_fgdiv, c_fgneg

	switch	.text

; c_ff...: c_lreg := c_lreg OP the far float; the compares as c_fcmp and
; c_fzmp.
c_ffadd:	farop	c_fadd
c_ffsub:	farop	c_fsub
c_ffmul:	farop	c_fmul
c_ffdiv:	farop	c_fdiv
c_ffcmp:	farop	c_fcmp
c_ffzmp:	farop	c_fzmp

; c_ffg...: the far float := the far float OP c_lreg, or negated.
c_ffgadd:	farop	c_fgadd,back
c_ffgsub:	farop	c_fgsub,back
c_ffgmul:	farop	c_fgmul,back
c_ffgdiv:	farop	c_fgdiv,back
c_ffgneg:	farop	c_fgneg,back

	farform	ffadd
	farform	ffsub
	farform	ffmul
	farform	ffdiv
	farform	ffcmp
	farform	ffzmp
	farform	ffgadd
	farform	ffgsub
	farform	ffgmul
	farform	ffgdiv
	farform	ffgneg
	end
