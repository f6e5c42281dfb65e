/* 32-bit number theory: modular exponentiation, greatest common divisor
   by subtraction, integer square roots, digit sums. */
#include "corpus.h"

/* Modular products are built by doubling and adding, so no 64-bit type is needed; the modulus must
   be nonzero and at most 2^31 to keep each sum within 32 bits. Powers build on this, beside a
   subtractive divisor search and digit sums. */
static u32 mulmod(u32 a, u32 b, u32 m)
{
    u32 r = 0;
    a %= m;
    while (b) {
        if (b & 1) {
            r += a;
            if (r >= m)
                r -= m;
        }
        a <<= 1;
        if (a >= m)
            a -= m;
        b >>= 1;
    }
    return r;
}

static u32 powmod(u32 base, u32 e, u32 m)
{
    u32 r = 1;
    while (e) {
        if (e & 1)
            r = mulmod(r, base, m);
        /* Squaring base moves it to the next bit of e. */
        base = mulmod(base, base, m);
        e >>= 1;
    }
    return r;
}

static u32 gcd_sub(u32 a, u32 b)
{
    /* Both arguments must be nonzero, since subtracting 0 never brings them together. */
    while (a != b) {
        if (a > b)
            a -= b;
        else
            b -= a;
    }
    return a;
}

static u8 digit_sum(u32 v)
{
    u8 s = 0;
    while (v) {
        s = (u8)(s + v % 10);
        v /= 10;
    }
    return s;
}

int main(void)
{
    u8 i;
    fold(powmod(2, 100, 1000000007UL));
    fold(powmod(12345, 6789, 65521));
    fold(powmod(7, 0x7FFFFFFFUL, 2147483647UL));
    fold(gcd_sub(1234567UL, 7654321UL));
    fold(gcd_sub(600851UL, 6857UL * 3));
    for (i = 0; i < 20; i++)
        fold(digit_sum(0xFFFFFFFFUL / (i + 1)));
    return corpus_result();
}
