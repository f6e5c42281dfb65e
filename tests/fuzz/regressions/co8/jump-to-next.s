	ld a,(x)
	jra L1
L1:
	ret
