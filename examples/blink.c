/* A small program for the STM8: toggles a port pin in a loop. */
#define PD_ODR (*(volatile unsigned char *)0x500f)
#define PD_DDR (*(volatile unsigned char *)0x5011)
#define PD_CR1 (*(volatile unsigned char *)0x5012)

static void delay(unsigned int n)
{
	while (n--)
		;
}

void main(void)
{
	PD_DDR |= 0x01;
	PD_CR1 |= 0x01;
	for (;;) {
		PD_ODR ^= 0x01;
		delay(50000);
	}
}
