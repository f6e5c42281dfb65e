/* Check sums of communication frames. */

unsigned char crc8(const unsigned char *data, unsigned int length)
{
    unsigned char crc = 0;
    unsigned char bit;

    while (length--) {
        crc ^= *data++;
        for (bit = 0; bit < 8; bit++) {
            /* The top bit is tested before the shift loses it. From 0x80 the shift gives 0x100,
               the XOR 0x107, and the cast keeps 0x07. */
            if (crc & 0x80)
                crc = (unsigned char)((crc << 1) ^ 0x07);
            else
                crc <<= 1;
        }
    }
    return crc;
}

unsigned int crc16_ccitt(const unsigned char *data, unsigned int length)
{
    unsigned int crc = 0xFFFF;
    int i;

    while (length-- > 0) {
        /* The byte enters at the top of the 16-bit value because the loop takes bits out at
           0x8000, highest first. */
        crc ^= (unsigned int)*data++ << 8;
        for (i = 0; i < 8; i++)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return crc;
}

/* Does one byte without the inversion at the start or the end; crc32 adds both, so a running value
   can be carried from call to call. */
unsigned long crc32_update(unsigned long crc, unsigned char byte)
{
    int k;

    crc ^= byte;
    for (k = 0; k < 8; k++) {
        /* Bits leave at the low end here, so the byte is XORed in unshifted and the polynomial is
           in its bit-reversed form. */
        if (crc & 1)
            crc = (crc >> 1) ^ 0xEDB88320UL;
        else
            crc >>= 1;
    }
    return crc;
}

unsigned long crc32(const unsigned char *data, unsigned int length)
{
    unsigned long crc = 0xFFFFFFFFUL;

    while (length != 0) {
        crc = crc32_update(crc, *data);
        data++;
        length--;
    }
    return ~crc;
}

unsigned int fletcher16(const unsigned char *data, int count)
{
    unsigned int sum1 = 0;
    unsigned int sum2 = 0;
    int index;

    for (index = 0; index < count; ++index) {
        /* Reducing at every step keeps both sums below 255, so no addition exceeds 509. The bytes
           1, 2 give sum1 = 3 and sum2 = 4, returned as 0x0403. */
        sum1 = (sum1 + data[index]) % 255;
        sum2 = (sum2 + sum1) % 255;
    }
    return (sum2 << 8) | sum1;
}

unsigned char xor_checksum(const unsigned char *frame, unsigned char length)
{
    unsigned char sum = 0;

    do {
        /* Runs from the last byte to the first, which XOR allows. The test comes after the first
           read, so length must be at least 1. */
        sum ^= frame[--length];
    } while (length != 0);
    return sum;
}
