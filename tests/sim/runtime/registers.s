; The page-zero pseudo registers of compiled code.
;   c_lreg  4 bytes: longs and floats, most significant byte first.
;   c_x     3 bytes: with X a far address (c_x the page byte); c_x+1 and
;           c_x+2 take X where a 24-bit pointer must lie in memory
;           (ldf [c_x.e]), and c_x and c_x+1 hold a near pointer where
;           code parks one ("ldw c_x,x").
;   c_y     3 bytes: the same for Y.
	xdef	c_x, c_y, c_lreg

	switch	.ubsct
c_lreg:	ds.b	4
c_x:	ds.b	3
c_y:	ds.b	3
