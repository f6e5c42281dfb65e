/* 8-bit arithmetic: signed and unsigned char operations over a table. */
#include "corpus.h"

/* Feeds pairs of 8-bit values through an operator selected by number, first unsigned and then
   signed, and finally checks widening and sign tests on single values. uop and sop do the
   arithmetic in int and narrow on return. */
static const u8 uvalues[] = {0, 1, 2, 7, 100, 127, 128, 200, 254, 255};
static const s8 svalues[] = {0, 1, -1, 5, -7, 63, -64, 127, -128, -100};

/* A zero divisor yields 0 for quotient and remainder. Narrowing drops the high bits: 200 * 2 = 400
   returns 144. */
static u8 uop(u8 a, u8 b, u8 which)
{
    switch (which) {
    case 0: return (u8)(a + b);
    case 1: return (u8)(a - b);
    case 2: return (u8)(a * b);
    case 3: return b ? (u8)(a / b) : 0;
    case 4: return b ? (u8)(a % b) : 0;
    case 5: return (u8)(a & b);
    case 6: return (u8)(a | b);
    default: return (u8)(a ^ b);
    }
}

/* -128 / -1 is computed in int as 128, so only the cast narrows it. The default case ignores b. */
static s8 sop(s8 a, s8 b, u8 which)
{
    switch (which) {
    case 0: return (s8)(a + b);
    case 1: return (s8)(a - b);
    case 2: return (s8)(a * b);
    case 3: return b ? (s8)(a / b) : 0;
    case 4: return b ? (s8)(a % b) : 0;
    default: return (s8)-a;
    }
}

int main(void)
{
    u8 i, j, k;
    for (i = 0; i < sizeof uvalues; i++)
        for (j = 0; j < sizeof uvalues; j++)
            for (k = 0; k < 8; k++)
                fold(uop(uvalues[i], uvalues[j], k));
    for (i = 0; i < sizeof svalues; i++)
        for (j = 0; j < sizeof svalues; j++)
            for (k = 0; k < 6; k++)
                fold((u32)(s32)sop(svalues[i], svalues[j], k));
    for (i = 0; i < sizeof svalues; i++) {
        /* Widening keeps the sign, so -7 is folded as 0xFFF9 here but as 0xF9 through low. */
        s16 wide = svalues[i];
        u8 low = (u8)svalues[i];
        fold((u16)wide);
        fold(low);
        fold(svalues[i] < 0);
        fold(uvalues[i] > 127);
    }
    return corpus_result();
}
