/* Loop forms: for, while, do-while, break, continue, nested loops with
   labels, goto out of a nest. */
#include "corpus.h"

/* Drives each loop form to a known exit and folds the final counters, so a wrong branch or bound
   changes the digest. */
int main(void)
{
    u16 i, j, n = 0;
    u8 k;
    for (i = 0; i < 100; i++) {
        if (i % 3 == 0)
            continue;
        if (i > 80)
            break;
        n = (u16)(n + i);
    }
    fold(n);
    i = 1000;
    /* This halves rounding up: 1000, 500, 250, 125, 63, and so on to 2. */
    while (i > 3)
        i = (u16)(i / 2 + (i & 1));
    fold(i);
    k = 0;
    do {
        k = (u8)(k + 17);
    } while (k < 200);
    fold(k);
    n = 0;
    for (i = 1; i < 30; i++) {
        for (j = 1; j < 30; j++) {
            /* First met at 17 * 23, when n is 16 * 29 + 22 = 486. */
            if (i * j == 391)
                goto found;
            n++;
        }
    }
found:
    fold(i);
    fold(j);
    fold(n);
    {
        u32 countdown = 70000UL;
        u16 steps = 0;
        while (countdown) {
            countdown = countdown > 4096 ? countdown - 4096 : 0;
            steps++;
        }
        fold(steps);
    }
    return corpus_result();
}
