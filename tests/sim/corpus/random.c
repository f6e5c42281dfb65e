/* Pseudo-random generators: a 16-bit Galois LFSR, xorshift32, a linear
   congruential generator, and a histogram of their outputs. */
#include "corpus.h"

/* Steps three independent generators 300 times, counts three bits of each output in a shared
   histogram, and folds every 32nd set of outputs. Each state persists between calls. */
static u16 lfsr = 0xACE1u;
static u32 xs = 2463534242UL;
static u32 lcg = 1;

static u16 lfsr_next(void)
{
    u8 lsb = (u8)(lfsr & 1);
    lfsr >>= 1;
    /* The bit shifted out decides the feedback: 0xACE1 becomes 0x5670, then 0xE270. A zero state
       would stay zero. */
    if (lsb)
        lfsr ^= 0xB400u;
    return lfsr;
}

static u32 xorshift32(void)
{
    xs ^= xs << 13;
    xs ^= xs >> 17;
    xs ^= xs << 5;
    return xs;
}

static u16 lcg_next(void)
{
    lcg = lcg * 1103515245UL + 12345;
    return (u16)(lcg >> 16) & 0x7FFF;
}

u16 histogram[8];

int main(void)
{
    u16 i;
    for (i = 0; i < 300; i++) {
        u16 a = lfsr_next();
        u32 b = xorshift32();
        u16 c = lcg_next();
        histogram[a & 7]++;
        histogram[(u8)(b >> 29)]++;
        histogram[c % 8]++;
        if ((i & 31) == 0) {
            fold(a);
            fold(b);
            fold(c);
        }
    }
    for (i = 0; i < 8; i++)
        fold(histogram[i]);
    return corpus_result();
}
