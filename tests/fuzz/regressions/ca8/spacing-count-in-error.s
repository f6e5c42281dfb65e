; A listing's spacing whose count is an unclosed quote: the rest of the line
; would count hundreds of millions of blank lines.
 spc'0 nop
