	nop	
; a single comment
