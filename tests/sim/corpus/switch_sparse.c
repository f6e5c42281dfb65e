/* Sparse switches on int and long selectors. */
#include "corpus.h"

static s16 classify(s16 v)
{
    switch (v) {
    case -1000: return 1;
    case -1: return 2;
    case 0: return 3;
    case 7: return 4;
    case 300: return 5;
    case 12345: return 6;
    case 32767: return 7;
    }
    /* Values without a case arrive here, such as the near misses 1 and 301 in probes. */
    return -1;
}

static u8 lclass(s32 v)
{
    switch (v) {
    case -100000L: return 10;
    case 0: return 11;
    /* The low 16 bits equal those of 0, so only a comparison of the full 32 bits tells these two
       cases apart. */
    case 65536L: return 12;
    case 1000000L: return 13;
    case 2147483647L: return 14;
    default: return 15;
    }
}

static const s16 probes[] = {-1000, -1, 0, 1, 7, 300, 301, 12345, 32767, -32768};
static const s32 lprobes[] = {-100000L, 0, 65536L, 65535L, 1000000L, 2147483647L, -1};

int main(void)
{
    u8 i;
    /* The bounds here and below repeat the array lengths, so they must change with the tables. */
    for (i = 0; i < 10; i++)
        fold((u16)classify(probes[i]));
    for (i = 0; i < 7; i++)
        fold(lclass(lprobes[i]));
    return corpus_result();
}
