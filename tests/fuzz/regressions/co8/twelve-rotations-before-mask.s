; A run of twelve rotations through the carry before a mask and a shift
; is no shift by 0 to 7 places.
f:
FL:
	ld	a,(x)
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	rlc	a
	and	a,#3
	sll	a
	ld	(x),a
	ret
FL:
