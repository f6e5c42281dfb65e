/* Conversions between floats and integers of every size. */
#include "corpus.h"

/* Pushes edge values through integer-to-float and float-to-integer conversions, folding raw float
   bits so that any rounding difference shows. */
static u32 bits_of(float f)
{
    union { float f; u32 u; } v;
    v.f = f;
    return v.u;
}

static const s16 ints[] = {0, 1, -1, 255, -32768, 32767, 1000, -999};
static const u32 longs[] = {0, 1, 16777217UL, 0x7FFFFFFFUL, 0x80000000UL, 4000000000UL, 123456789UL};
static const float floats[] = {0.0f, 0.4f, 0.6f, -0.6f, 100.99f, -32768.0f, 32767.9f, 1e6f, 2.5e9f};

int main(void)
{
    u8 i;
    for (i = 0; i < 8; i++) {
        float f = ints[i];
        fold(bits_of(f));
        fold((u16)(s16)(f * 0.5f));
        f = (u8)ints[i];
        fold(bits_of(f));
        f = (u16)ints[i];
        fold(bits_of(f));
    }
    for (i = 0; i < 7; i++) {
        /* 16777217 needs 25 significant bits, one more than a float holds, so it is rounded here. */
        float f = longs[i];
        float g = (s32)longs[i];
        fold(bits_of(f));
        fold(bits_of(g));
    }
    for (i = 0; i < 9; i++) {
        float f = floats[i];
        /* The constant rounds to 2^31, so this admits just what fits below the signed limit; 2.5e9
           is folded only as unsigned. */
        if (f < 2147483647.0f)
            fold((u32)(s32)f);
        if (f >= 0.0f)
            fold((u32)f);
        if (f > -32768.5f && f < 32767.5f)
            fold((u16)(s16)f);
        if (f >= 0.0f && f < 256.0f)
            fold((u8)f);
    }
    return corpus_result();
}
