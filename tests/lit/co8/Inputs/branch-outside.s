	switch	.text
_f:
L2:
	tnz	a
	jrne	L2
	ret
