/* Insertion sort of words, bubble sort of longs, selection sort of
   records by key. */
#include "corpus.h"

struct record { u8 key; u16 data; };

u16 words[24];
s32 longs[12];
struct record records[10];

/* Moves larger elements up one place until v fits. The strict comparison keeps equal elements in
   their order. */
static void insertion_sort(u16 *a, u8 n)
{
    u8 i, j;
    for (i = 1; i < n; i++) {
        u16 v = a[i];
        /* The j > 0 test must come first, or a[j - 1] would be read before the array. */
        for (j = i; j > 0 && a[j - 1] > v; j--)
            a[j] = a[j - 1];
        a[j] = v;
    }
}

/* Passes repeat until one makes no swap, so sorted input costs a single pass. */
static void bubble_sort(s32 *a, u8 n)
{
    u8 i, swapped;
    do {
        swapped = 0;
        for (i = 1; i < n; i++) {
            if (a[i - 1] > a[i]) {
                s32 t = a[i];
                a[i] = a[i - 1];
                a[i - 1] = t;
                swapped = 1;
            }
        }
    } while (swapped);
}

static void selection_sort(struct record *r, u8 n)
{
    u8 i, j, best;
    /* Stops one short of the end, because the last record is then already in place. An n of 0 or 1
       does nothing. */
    for (i = 0; i + 1 < n; i++) {
        best = i;
        for (j = (u8)(i + 1); j < n; j++)
            if (r[j].key < r[best].key)
                best = j;
        if (best != i) {
            struct record t = r[i];
            r[i] = r[best];
            r[best] = t;
        }
    }
}

int main(void)
{
    u8 i;
    u16 seed = 12345;
    for (i = 0; i < 24; i++) {
        /* The cast keeps the low 16 bits, so the first word is 2822. */
        seed = (u16)(seed * 25173u + 13849u);
        words[i] = seed;
    }
    /* Longs and record keys are derived from the words in generated order, so both loops must run
       before words is sorted. */
    for (i = 0; i < 12; i++)
        longs[i] = (s32)((u32)words[i] * words[i + 1]) - 0x20000000L;
    for (i = 0; i < 10; i++) {
        records[i].key = (u8)(words[i + 5] >> 9);
        records[i].data = i;
    }
    insertion_sort(words, 24);
    bubble_sort(longs, 12);
    selection_sort(records, 10);
    for (i = 0; i < 24; i++)
        fold(words[i]);
    for (i = 0; i < 12; i++)
        fold((u32)longs[i]);
    for (i = 0; i < 10; i++)
        fold((u32)records[i].key << 16 | records[i].data);
    return corpus_result();
}
