/* A recursive quicksort of signed words and a binary search in the
   result. */
#include "corpus.h"

/* Fills an array with generated words, sorts it in place, folds it, then looks up some of its
   values. The search relies on the ascending order the sort leaves. */
s16 data[40];

static void quicksort(s16 *a, s16 low, s16 high)
{
    s16 i = low, j = high;
    s16 pivot = a[(s16)((low + high) / 2)];
    while (i <= j) {
        /* Strict comparisons stop both scans at values equal to the pivot, which keeps them inside
           the range. */
        while (a[i] < pivot)
            i++;
        while (a[j] > pivot)
            j--;
        if (i <= j) {
            s16 t = a[i];
            a[i] = a[j];
            a[j] = t;
            /* Stepping both indexes after a swap guarantees progress even when all values are
               equal. */
            i++;
            j--;
        }
    }
    if (low < j)
        quicksort(a, low, j);
    if (i < high)
        quicksort(a, i, high);
}

static s16 bsearch16(const s16 *a, s16 n, s16 key)
{
    s16 low = 0, high = (s16)(n - 1);
    while (low <= high) {
        s16 mid = (s16)((low + high) >> 1);
        if (a[mid] == key)
            return mid;
        if (a[mid] < key)
            low = (s16)(mid + 1);
        else
            high = (s16)(mid - 1);
    }
    /* An absent key or n = 0 ends here. */
    return -1;
}

int main(void)
{
    u8 i;
    u16 x = 1;
    for (i = 0; i < 40; i++) {
        x = (u16)(x * 75u + 74u);
        data[i] = (s16)x;
    }
    quicksort(data, 0, 39);
    for (i = 0; i < 40; i++)
        fold((u16)data[i]);
    for (i = 0; i < 40; i += 5)
        fold((u16)bsearch16(data, 40, data[i]));
    fold((u16)bsearch16(data, 40, 12));
    return corpus_result();
}
