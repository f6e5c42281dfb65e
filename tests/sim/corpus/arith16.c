/* 16-bit arithmetic: int and unsigned int, wrapping kept in the type. */
#include "corpus.h"

/* Runs 16-bit operators over each ordered pair from an unsigned and a signed table, then iterates
   two recurrences, folding each result. Every result is cast back to 16 bits first, so a wider int
   cannot leak extra bits into the digest. */
static const u16 uv[] = {0, 1, 3, 255, 256, 1000, 32767, 32768, 40000, 65535};
static const s16 sv[] = {0, 1, -1, 7, -300, 1234, -32768, 32767, -1000, 99};

int main(void)
{
    u8 i, j;
    for (i = 0; i < 10; i++) {
        for (j = 0; j < 10; j++) {
            u16 a = uv[i], b = uv[j];
            s16 c = sv[i], d = sv[j];
            u16 sum = (u16)(a + b), diff = (u16)(a - b), prod = (u16)(a * b);
            s16 ssum = (s16)(c + d), sdiff = (s16)(c - d), sprod = (s16)(c * d);
            fold(sum);
            fold(diff);
            fold(prod);
            if (b != 0) {
                fold((u16)(a / b));
                fold((u16)(a % b));
            }
            /* Besides zero, -32768 / -1 is skipped, since 32768 does not fit s16. */
            if (d != 0 && !(c == -32768 && d == -1)) {
                /* The outer u16 cast stops sign extension in fold: -300 / 7 = -42 is folded as
                   65494. */
                fold((u16)(s16)(c / d));
                fold((u16)(s16)(c % d));
            }
            fold((u16)ssum);
            fold((u16)sdiff);
            fold((u16)sprod);
            fold(a < b);
            fold(c < d);
            fold(a >= b);
            fold(c >= d);
        }
    }
    {
        s16 acc = 1;
        u16 uacc = 1;
        for (i = 0; i < 40; i++) {
            acc = (s16)(acc * 3 + 1);
            uacc = (u16)(uacc * 5 + i);
            fold((u16)acc);
            fold(uacc);
        }
    }
    return corpus_result();
}
