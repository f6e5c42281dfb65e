; hand-made text without function markers
	switch	.text
_f:
	Ld	A , _x
L2:
	jra	L2
L4:	; never named, but outside a function
	RET
