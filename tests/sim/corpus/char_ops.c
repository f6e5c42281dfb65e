/* Signed and unsigned chars: sign extension, promotion, char counters,
   character classes. */
#include "corpus.h"

/* Checks sign and zero extension of chars, character classes and a signed counter that passes its
   maximum, folding each result. */
static s16 widen(s8 c) { return c; }
static u16 widen_u(u8 c) { return c; }

/* Classes combine as bits, so 'b' gives 2 | 8 = 10. */
static u8 classify(char c)
{
    u8 k = 0;
    if (c >= '0' && c <= '9') k |= 1;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k |= 2;
    if (c == ' ' || c == '\t' || c == '\n') k |= 4;
    if (c >= 'a' && c <= 'f') k |= 8;
    return k;
}

int main(void)
{
    s8 s;
    u8 u = 0, i;
    const char *text = "Ab 9\tzF-0x1f\n";
    /* s covers -128 to 120 in steps of 8. */
    for (i = 0, s = -128; i < 32; i++, s = (s8)(s + 8)) {
        fold((u16)widen(s));
        fold(widen_u((u8)s));
        fold((u16)(s16)(s * 3));
        fold((u8)(s / 3));
        fold((u8)(s >> 1));
        u = (u8)(u + (u8)s);
        fold(u);
    }
    for (i = 0; text[i]; i++)
        fold(classify(text[i]));
    {
        s8 counter = 120;
        u8 wraps = 0;
        for (i = 0; i < 20; i++) {
            counter++;
            /* True on every pass while counter is negative: from the 8th increment to the 20th, so
               wraps ends at 13. */
            if (counter < 0)
                wraps++;
        }
        fold((u8)counter);
        fold(wraps);
    }
    return corpus_result();
}
