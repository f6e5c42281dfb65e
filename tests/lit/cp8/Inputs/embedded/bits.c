/* Bit manipulation of registers, masks and packed fields. */

unsigned char popcount8(unsigned char v)
{
    unsigned char n = 0;

    while (v) {
        /* Subtracting 1 flips the lowest set bit and the zeros below it, so the AND removes one
           set bit a turn: 0xB0, 0xA0, 0x80, 0 counts 3. */
        v &= (unsigned char)(v - 1);
        n++;
    }
    return n;
}

unsigned char reverse8(unsigned char v)
{
    v = (unsigned char)(((v & 0xF0) >> 4) | ((v & 0x0F) << 4));
    v = (unsigned char)(((v & 0xCC) >> 2) | ((v & 0x33) << 2));
    v = (unsigned char)(((v & 0xAA) >> 1) | ((v & 0x55) << 1));
    return v;
}

unsigned int swap16(unsigned int v)
{
    /* The bytes change places only where unsigned int has 16 bits; a wider type would keep the
       bits shifted past bit 15. */
    return (v << 8) | (v >> 8);
}

unsigned long rotate_left32(unsigned long v, unsigned char n)
{
    n &= 31;
    /* A count of 0, or 32 after the mask, must leave here: the right shift below would be by the
       full 32 bits, which C leaves undefined. */
    if (n == 0)
        return v;
    return (v << n) | (v >> (32 - n));
}

int highest_bit(unsigned long v)
{
    int bit = -1;

    while (v != 0) {
        v >>= 1;
        bit++;
    }
    return bit;
}

struct status {
    unsigned ready : 1;
    unsigned error : 1;
    unsigned mode : 3;
    unsigned count : 4;
};

unsigned int pack_status(struct status *s, int mode, int count)
{
    s->ready = 1;
    s->error = 0;
    s->mode = mode;
    s->count = count;
    /* Reads the fields back, so the sum shows what fitted: a mode of 9 is stored in three bits as
       1. */
    return s->mode + s->count;
}

volatile unsigned char port_b;

void set_pin(unsigned char pin, int on)
{
    if (on)
        port_b |= (unsigned char)(1 << pin);
    else
        port_b &= (unsigned char)~(1 << pin);
}

unsigned char parity(unsigned long v)
{
    v ^= v >> 16;
    v ^= v >> 8;
    v ^= v >> 4;
    v &= 0xF;
    /* Bit k of 0x6996 is the parity of the nibble k. A folded value of 7 has three ones and picks
       bit 7, which is 1. */
    return (unsigned char)((0x6996 >> (int)v) & 1);
}

unsigned int extract_field(unsigned int word, unsigned char shift, unsigned char width)
{
    return (word >> shift) & ((1u << width) - 1u);
}
