; Toggles pin 0 of port D in a loop: a hand-written STM8 program.
PD_ODR:	equ	$500f		; port D output data register
PD_DDR:	equ	$5011		; port D direction register
PD_CR1:	equ	$5012		; port D control register 1

	switch	.text
	xdef	_main
_main:
	bset	PD_DDR,#0	; pin 0 is an output
	bset	PD_CR1,#0	; push-pull
loop:
	bcpl	PD_ODR,#0	; toggle the pin
	ldw	x,#50000
delay:
	decw	x
	jrne	delay
	jra	loop
	end
