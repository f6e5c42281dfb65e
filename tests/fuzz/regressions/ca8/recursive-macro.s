m: macro
 m
 endm
 m
