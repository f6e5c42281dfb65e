/* Bit manipulation of registers, masks and packed values. */
#include "corpus.h"

/* Runs small bit routines over generated values and folds their results, ending with pin updates
   on a volatile variable whose state carries over from call to call. */
static u8 popcount8(u8 v)
{
    u8 n = 0;

    while (v) {
        /* Clears the lowest set bit, so the loop runs once per set bit: 0x0C, 0x08, 0. */
        v &= (u8)(v - 1);
        n++;
    }
    return n;
}

/* Swaps nibbles, then pairs, then single bits: 0x07 becomes 0x70, 0xD0, 0xE0. */
static u8 reverse8(u8 v)
{
    v = (u8)(((v & 0xF0) >> 4) | ((v & 0x0F) << 4));
    v = (u8)(((v & 0xCC) >> 2) | ((v & 0x33) << 2));
    v = (u8)(((v & 0xAA) >> 1) | ((v & 0x55) << 1));
    return v;
}

static u16 swap16(u16 v)
{
    return (u16)((v << 8) | (v >> 8));
}

static u32 rotate_left32(u32 v, u8 n)
{
    n &= 31;
    /* Without this, the right shift below would be by 32, which is undefined. */
    if (n == 0)
        return v;
    return (v << n) | (v >> (32 - n));
}

/* Returns -1 for zero, otherwise the index from 0 to 31. */
static s16 highest_bit(u32 v)
{
    s16 bit = -1;

    while (v != 0) {
        v >>= 1;
        bit++;
    }
    return bit;
}

volatile u8 port_b;

static void set_pin(u8 pin, u8 on)
{
    if (on)
        port_b |= (u8)(1 << pin);
    else
        port_b &= (u8)~(1 << pin);
}

static u8 parity(u32 v)
{
    v ^= v >> 16;
    v ^= v >> 8;
    v ^= v >> 4;
    v &= 0xF;
    /* The constant is a 16-entry bit table: bit k is the parity of k. */
    return (u8)((0x6996 >> (u8)v) & 1);
}

static u16 extract_field(u16 word, u8 shift, u8 width)
{
    return (u16)((word >> shift) & (u16)((1u << width) - 1u));
}

int main(void)
{
    u16 i;
    u32 v = 1;
    for (i = 0; i < 256; i += 7) {
        fold(popcount8((u8)i));
        fold(reverse8((u8)i));
        fold(swap16((u16)(i * 300u)));
        fold(parity(i * 0x01234567UL));
    }
    for (i = 0; i < 40; i++) {
        v = v * 3 + 0x10001UL;
        fold(rotate_left32(v, (u8)i));
        fold((u16)highest_bit(v >> (i & 31)));
        fold(extract_field((u16)v, (u8)(i & 7), (u8)(1 + i % 9)));
    }
    for (i = 0; i < 8; i++) {
        set_pin((u8)i, (u8)(i & 1));
        fold(port_b);
        set_pin((u8)(7 - i), 1);
        fold(port_b);
    }
    return corpus_result();
}
