/* The sieve of Eratosthenes over a bit array, with prime counts and the
   sum of the primes found. */
#include "corpus.h"

#define LIMIT 2000
u8 composite[LIMIT / 8 + 1];

static u8 is_set(u16 n)
{
    return (u8)((composite[n >> 3] >> (n & 7)) & 1);
}

static void set(u16 n)
{
    composite[n >> 3] |= (u8)(1 << (n & 7));
}

int main(void)
{
    u16 i, j, count = 0;
    u32 sum = 0;
    for (i = 2; i < LIMIT; i++) {
        if (is_set(i))
            continue;
        count++;
        sum += i;
        if (count % 16 == 0)
            fold(i);
        for (j = (u16)(i + i); j < LIMIT; j = (u16)(j + i))
            set(j);
    }
    fold(count);
    fold(sum);
    return corpus_result();
}
