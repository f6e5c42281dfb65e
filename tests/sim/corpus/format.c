/* Number formatting: integers in bases 2 to 16, with sign and padding,
   and parsing back. */
#include "corpus.h"

/* Turns numbers into text and folds the length, the end characters and, for unsigned values, the
   number parsed back. Both formatters write to a caller's buffer, end it with a zero byte and
   return the length without it. */
static const char digits[] = "0123456789abcdef";

static u8 format_u32(u32 v, u8 base, char *out, u8 width)
{
    /* Base 2 needs up to 32 digits, so width must not exceed 33 either. */
    char tmp[33];
    u8 n = 0, i = 0;
    do {
        tmp[n++] = digits[(u8)(v % base)];
        v /= base;
    } while (v);
    /* Digits are stored lowest first, so zeros added here come out in front: 7 in base 2 gives
       0111. */
    while (n < width)
        tmp[n++] = '0';
    while (n)
        out[i++] = tmp[--n];
    out[i] = 0;
    return i;
}

static u8 format_s16(s16 v, char *out)
{
    if (v < 0) {
        out[0] = '-';
        /* Widening before the negation lets -32768 become 32768. */
        return (u8)(1 + format_u32((u32)-(s32)v, 10, out + 1, 0));
    }
    return format_u32((u16)v, 10, out, 0);
}

static u32 parse(const char *s, u8 base)
{
    u32 v = 0;
    for (; *s; s++) {
        u8 d = (u8)(*s <= '9' ? *s - '0' : *s - 'a' + 10);
        v = v * base + d;
    }
    return v;
}

char buf[40];

int main(void)
{
    u8 base, n, i;
    static const u32 values[] = {0, 7, 255, 4096, 65535UL, 1234567UL, 0xFFFFFFFFUL};
    static const s16 signed_values[] = {0, -1, 32767, -32768, -505};
    for (base = 2; base <= 16; base += 7) {
        for (i = 0; i < 7; i++) {
            n = format_u32(values[i], base, buf, 4);
            fold(n);
            fold((u8)buf[0]);
            fold((u8)buf[n - 1]);
            fold(parse(buf, base));
        }
    }
    for (i = 0; i < 5; i++) {
        n = format_s16(signed_values[i], buf);
        fold(n);
        fold((u8)buf[0] << 8 | (u8)buf[n - 1]);
    }
    return corpus_result();
}
