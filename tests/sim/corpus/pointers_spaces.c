/* Data in page zero, near and far memory, reached directly and through
   pointers of each space. */
#include "corpus.h"

/* Places variables in different memory spaces, fills them, and reads them back by name, by index
   and through pointers qualified for the matching space. */
TINY u8 tiny_bytes[8];
TINY u16 tiny_word;
u16 near_words[8];
FAR u8 far_bytes[12];
FAR u32 far_long;
FAR u16 far_words[4];

static u16 sum_tiny(TINY u8 *p, u8 n)
{
    u16 s = 0;
    /* n is tested before it drops, so zero reads nothing. The eight bytes here sum to 868. */
    while (n--)
        s += *p++;
    return s;
}

static u16 sum_far(FAR u8 *p, u8 n)
{
    u16 s = 0;
    while (n--)
        s = (u16)(s * 3 + *p++);
    return s;
}

static void fill_far(FAR u16 *p, u16 v)
{
    u8 i;
    for (i = 0; i < 4; i++)
        p[i] = (u16)(v + i * 100u);
}

int main(void)
{
    u8 i;
    FAR u8 *fp;
    for (i = 0; i < 8; i++) {
        tiny_bytes[i] = (u8)(i * 31);
        near_words[i] = (u16)(i * 4001u);
    }
    for (i = 0; i < 12; i++)
        far_bytes[i] = (u8)(200 - i * 7);
    tiny_word = 0xBEEF;
    far_long = 0x01020304UL;
    fold(sum_tiny(tiny_bytes, 8));
    fold(sum_far(far_bytes, 12));
    fill_far(far_words, 777);
    for (i = 0; i < 4; i++)
        fold(far_words[i]);
    fp = far_bytes + 4;
    fold(*fp);
    fold(fp[2]);
    /* The pointer now stands at index 7, which holds 200 - 49 = 151. */
    fp += 3;
    fold(*fp);
    far_long += 0x10000UL;
    fold(far_long);
    fold(tiny_word);
    fold(near_words[7]);
    return corpus_result();
}
