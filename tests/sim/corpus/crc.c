/* Check sums of communication frames: CRC-8, CRC-16-CCITT, CRC-32,
   Fletcher-16, an xor sum. */
#include "corpus.h"

/* Computes five checksums over a short digit string and a generated frame, folding each one. The
   CRC routines work bit by bit without tables; crc8 and crc16_ccitt shift left from the top bit,
   while crc32 shifts right from the lowest. */
static u8 crc8(const u8 *data, u16 length)
{
    u8 crc = 0;
    u8 bit;

    while (length--) {
        crc ^= *data++;
        for (bit = 0; bit < 8; bit++) {
            if (crc & 0x80)
                crc = (u8)((crc << 1) ^ 0x07);
            else
                crc = (u8)(crc << 1);
        }
    }
    return crc;
}

static u16 crc16_ccitt(const u8 *data, u16 length)
{
    u16 crc = 0xFFFF;
    u8 i;

    while (length-- > 0) {
        /* The byte enters at the top because bit 15 is tested first. */
        crc ^= (u16)(*data++ << 8);
        for (i = 0; i < 8; i++)
            crc = (crc & 0x8000) ? (u16)((crc << 1) ^ 0x1021) : (u16)(crc << 1);
    }
    return crc;
}

static u32 crc32_update(u32 crc, u8 byte)
{
    u8 k;

    crc ^= byte;
    for (k = 0; k < 8; k++) {
        if (crc & 1)
            crc = (crc >> 1) ^ 0xEDB88320UL;
        else
            crc >>= 1;
    }
    return crc;
}

/* Starts from all ones and inverts at the end, so a length of zero returns 0. */
static u32 crc32(const u8 *data, u16 length)
{
    u32 crc = 0xFFFFFFFFUL;

    while (length != 0) {
        crc = crc32_update(crc, *data);
        data++;
        length--;
    }
    return ~crc;
}

/* Both sums stay below 255 and so fit one byte each. Bytes 1, 2 give sums 3 and 4, returned as
   0x0403. */
static u16 fletcher16(const u8 *data, s16 count)
{
    u16 sum1 = 0;
    u16 sum2 = 0;
    s16 index;

    for (index = 0; index < count; ++index) {
        sum1 = (u16)((sum1 + data[index]) % 255);
        sum2 = (u16)((sum2 + sum1) % 255);
    }
    return (u16)((sum2 << 8) | sum1);
}

/* Walks from the last byte to the first. length must be at least 1, as it is decremented before
   the test. */
static u8 xor_checksum(const u8 *frame, u8 length)
{
    u8 sum = 0;

    do {
        sum ^= frame[--length];
    } while (length != 0);
    return sum;
}

static const u8 check[] = "123456789";
u8 frame[64];

int main(void)
{
    u8 i;
    /* Length 9 leaves out the string's terminating zero. */
    fold(crc8(check, 9));
    fold(crc16_ccitt(check, 9));
    fold(crc32(check, 9));
    fold(fletcher16(check, 9));
    for (i = 0; i < 64; i++)
        frame[i] = (u8)(i * 37 + 11);
    fold(crc8(frame, 64));
    fold(crc16_ccitt(frame, 64));
    fold(crc32(frame, 64));
    fold(fletcher16(frame, 64));
    fold(xor_checksum(frame, 64));
    return corpus_result();
}
