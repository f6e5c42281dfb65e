/* Pointer arithmetic, pointers to pointers and arrays of pointers. */
#include "corpus.h"

/* Fills global arrays, then reaches them through moving pointers, pointer differences, swapped
   pointers and a table of row pointers, folding what each finds. */
u16 words[16];
u8 bytes[20];
u32 longs[5];

static void scale(u16 *p, u8 n, u16 k)
{
    while (n--) {
        *p = (u16)(*p * k);
        p++;
    }
}

/* end is one past the last element. Ties keep the earliest, and an empty range returns p. */
static u16 *largest(u16 *p, u16 *end)
{
    u16 *best = p;
    for (; p != end; ++p)
        if (*p > *best)
            best = p;
    return best;
}

static void swap_ptrs(u8 **a, u8 **b)
{
    u8 *t = *a;
    *a = *b;
    *b = t;
}

int main(void)
{
    u8 i;
    u8 *pa = bytes, *pb = bytes + 10;
    u16 *w;
    u32 *l = longs;
    for (i = 0; i < 16; i++)
        words[i] = (u16)(i * 997u + 13);
    for (i = 0; i < 20; i++)
        bytes[i] = (u8)(i * i);
    scale(words + 2, 10, 3);
    w = largest(words, words + 16);
    fold((u16)(w - words));
    fold(*w);
    /* Only the pointers trade places, so pa is now bytes + 10 and their difference is 10. */
    swap_ptrs(&pa, &pb);
    fold(*pa);
    fold(pa[3]);
    fold((u16)(pa - pb));
    for (i = 0; i < 5; i++)
        *l++ = (u32)i * 0x01010101UL;
    fold(longs[4]);
    /* l has moved past the end, so this reads longs[3]. */
    fold(*(l - 2));
    {
        u8 *rows[3];
        rows[0] = bytes;
        rows[1] = bytes + 5;
        rows[2] = bytes + 15;
        for (i = 0; i < 3; i++)
            fold(rows[i][i + 1]);
    }
    for (i = 0; i < 16; i++)
        fold(words[i]);
    return corpus_result();
}
