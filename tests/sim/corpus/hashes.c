/* Hashes of byte strings: djb2, FNV-1a 32, Adler-32, a 16-bit sum with
   end-around carry. */
#include "corpus.h"

/* Digests zero-terminated strings three ways and byte ranges of given length a fourth way, relying
   on unsigned arithmetic that wraps at 32 bits. */
static u32 djb2(const char *s)
{
    u32 h = 5381;
    while (*s)
        h = h * 33 + (u8)*s++;
    return h;
}

static u32 fnv1a(const char *s)
{
    u32 h = 2166136261UL;
    while (*s) {
        h ^= (u8)*s++;
        h *= 16777619UL;
    }
    return h;
}

static u32 adler32(const char *s)
{
    u32 a = 1, b = 0;
    while (*s) {
        a = (a + (u8)*s++) % 65521;
        b = (b + a) % 65521;
    }
    /* The sum of sums takes the high half: "a" gives 98 in both, or 0x00620062. */
    return b << 16 | a;
}

static u16 ones_sum(const u8 *p, u8 n)
{
    u32 sum = 0;
    u8 i;
    for (i = 0; i + 1 < n; i += 2)
        sum += (u16)(p[i] << 8 | p[i + 1]);
    /* An odd last byte counts as the high half of a word padded with zero. */
    if (n & 1)
        sum += (u16)(p[n - 1] << 8);
    /* Adding the carry back can itself carry, hence a loop. */
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return (u16)~sum;
}

static const char *const inputs[] = {"", "a", "abc", "message digest", "The quick brown fox jumps over the lazy dog"};

int main(void)
{
    u8 i;
    for (i = 0; i < 5; i++) {
        fold(djb2(inputs[i]));
        fold(fnv1a(inputs[i]));
        fold(adler32(inputs[i]));
    }
    fold(ones_sum((const u8 *)inputs[4], 43));
    fold(ones_sum((const u8 *)inputs[3], 14));
    return corpus_result();
}
