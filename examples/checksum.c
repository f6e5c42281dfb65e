/* A program that ends: the CRC-16-CCITT of a message, returned from main
   (run8 prints it as the status; the expected value is 0x29b1). */
static const unsigned char message[] = "123456789";

static unsigned int crc16(const unsigned char *data, unsigned char length)
{
	unsigned int crc = 0xFFFF;
	unsigned char bit;

	while (length--) {
		crc ^= (unsigned int)*data++ << 8;
		for (bit = 0; bit < 8; bit++) {
			if (crc & 0x8000)
				crc = (crc << 1) ^ 0x1021;
			else
				crc <<= 1;
		}
	}
	return crc;
}

int main(void)
{
	return crc16(message, sizeof message - 1);
}
