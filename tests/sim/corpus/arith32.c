/* 32-bit arithmetic: long and unsigned long, division and remainder. */
#include "corpus.h"

/* Applies 32-bit arithmetic, bitwise and relational operators to all ordered pairs of two tables,
   then runs two recurrences whose every step is folded. Signed results are cast to u32 to match
   fold's parameter. */
static const u32 uv[] = {0, 1, 10, 65535UL, 65536UL, 1000000UL, 0x7FFFFFFFUL, 0x80000000UL, 0xDEADBEEFUL, 0xFFFFFFFFUL};
static const s32 sv[] = {0, 1, -1, 100000L, -100000L, 32768L, -32769L, 2147483647L, -2147483647L, 12345678L};

int main(void)
{
    u8 i, j;
    for (i = 0; i < 10; i++) {
        for (j = 0; j < 10; j++) {
            u32 a = uv[i], b = uv[j];
            s32 c = sv[i], d = sv[j];
            fold(a + b);
            fold(a - b);
            fold(a * b);
            fold(a & ~b);
            fold(a | b);
            fold(a ^ b);
            if (b) {
                fold(a / b);
                fold(a % b);
            }
            fold((u32)(c + d));
            fold((u32)(c * d));
            /* Zero is the one divisor to exclude: the table stops at -2147483647, so dividing by
               -1 still fits. */
            if (d) {
                fold((u32)(c / d));
                fold((u32)(c % d));
            }
            fold(a < b);
            fold(c < d);
            fold(c == d);
        }
    }
    {
        u32 x = 1;
        s32 y = -1;
        for (i = 0; i < 30; i++) {
            /* x runs 1, 10, 73 and so on, and later wraps modulo 2^32. */
            x = x * 7 + 3;
            y = y * 3 - (s32)i;
            fold(x);
            fold((u32)y);
        }
    }
    return corpus_result();
}
