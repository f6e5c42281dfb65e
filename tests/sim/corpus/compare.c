/* Relational operators of every size and signedness, as values and in
   branches. */
#include "corpus.h"

/* Compares all ordered pairs from signed tables of three widths and packs the outcomes into bit
   masks for folding. Casts to unsigned repeat some comparisons on the same bits, where negative
   values rank above positive ones. */
static const s16 sv[] = {-32768, -2, -1, 0, 1, 2, 255, 256, 32767};
static const s32 lv[] = {-2147483647L - 1, -65536L, -1, 0, 1, 65535L, 65536L, 2147483647L};
static const s8 cv[] = {-128, -1, 0, 1, 127};

/* For -1 and 1 the signed tests give 1 + 2 + 32 and the unsigned >= adds 128, so r is 163. */
static u8 relations16(s16 a, s16 b)
{
    u8 r = 0;
    if (a < b) r |= 1;
    if (a <= b) r |= 2;
    if (a > b) r |= 4;
    if (a >= b) r |= 8;
    if (a == b) r |= 16;
    if (a != b) r |= 32;
    if ((u16)a < (u16)b) r |= 64;
    if ((u16)a >= (u16)b) r |= 128;
    return r;
}

static u8 relations32(s32 a, s32 b)
{
    u8 r = 0;
    if (a < b) r |= 1;
    if (a <= b) r |= 2;
    if (a > b) r |= 4;
    if (a >= b) r |= 8;
    if (a == b) r |= 16;
    if ((u32)a < (u32)b) r |= 32;
    if ((u32)a > (u32)b) r |= 64;
    return r;
}

int main(void)
{
    u8 i, j;
    for (i = 0; i < 9; i++)
        for (j = 0; j < 9; j++)
            fold(relations16(sv[i], sv[j]));
    for (i = 0; i < 8; i++)
        for (j = 0; j < 8; j++)
            fold(relations32(lv[i], lv[j]));
    for (i = 0; i < 5; i++)
        for (j = 0; j < 5; j++) {
            s8 a = cv[i], b = cv[j];
            /* Shifts bind tighter than |, so each outcome gets its own bit: -1 and 1 give 1 | 4 =
               5. */
            fold((u8)((a < b) | (a == b) << 1 | ((u8)a > (u8)b) << 2));
        }
    for (i = 0; i < 9; i++) {
        fold(sv[i] == 0);
        fold(sv[i] < 0);
        fold(sv[i] > 0);
        fold(!sv[i]);
    }
    return corpus_result();
}
