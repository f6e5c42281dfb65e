_g:
FL:
	jreq	L9
	ret
FL:
