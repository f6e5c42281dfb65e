; equiv8: text only (the assembler encodes these forms neither before nor
; after co8; what is pinned is the text).
; A line that reads X and loads Y through a long pointer exchanges both;
; a call keeps its form, since registers exchanged around it would reach
; the called function exchanged.
; RUN: co8 %no_rewrites %s | FileCheck --match-full-lines --strict-whitespace %s
_f:
FL:
	ldw	x,([_p.w],y)
	call	([_p.w],y)
	ret
FL:
; CHECK-LABEL:_f:
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	ldw	y,([_p.w],x)
; CHECK-NEXT:	exgw	x,y
; CHECK-NEXT:	call	([_p.w],y)
