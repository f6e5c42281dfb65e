; The other file of two-files.s.
	xdef	_twice, _third, _readshared, table
	xref	shared, _finish

_twice:	sll	a
	ret

_readshared:
	ld	a,shared
	inc	a
	jp	_finish

table:	dc.w	$1111, $2222, $3333

libcode:	section	.text
_third:	ld	a,#3
	ret
