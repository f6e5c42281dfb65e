; Message lines of the statement level: the classic form and the GNU form,
; the file and line of each, one message per line. Errors that the first
; pass meets (unknown instructions, names defined twice) come first.
; RUN: not ca8 -si -o %t.o %s 2>&1 | FileCheck --check-prefix=CLASSIC %s
; RUN: not ca8 -ge -si -o %t.o %s 2>&1 | FileCheck --check-prefix=GNU %s
; RUN: not test -e %t.o

; CLASSIC: #error ca8 {{.*}}messages.s:[[@LINE+2]]	unknown instruction nonsense
; GNU: {{.*}}messages.s:[[@LINE+1]]:1: unknown instruction nonsense
	nonsense	1,2
; A name followed by an instruction is no label without ":".
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	unknown instruction name
name	nop
twice:	equ	1
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	symbol twice multiply defined
twice:	equ	2
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+2]]	symbol lab multiply defined
lab:
lab:	nop
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	bad symbol name: x
x:	dc.b	1
; The numbering after the first pass reports what was never defined, at
; its first use. That line keeps the classic form under -ge too.
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+2]]	symbol nowhere not defined
; GNU: #error ca8 {{.*}}messages.s:[[@LINE+1]]	symbol nowhere not defined
	dc.w	nowhere

; Only the first error of a line is reported.
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	zero divide
	dc.b	1/0,300
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	bad comment delimiter
	dc.b	1 2
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	custom text
	fail	"custom text"
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+1]]	fail 42
	fail	40+2
; CLASSIC-NEXT: #error ca8 {{.*}}messages.s:[[@LINE+2]]	value too large
; GNU: {{.*}}messages.s:[[@LINE+1]]:1: value too large
	dc.b	256
; CLASSIC-NOT: #error
