/* Shifts of 8-, 16- and 32-bit values by constants and by variables. */
#include "corpus.h"

u8 b8 = 0xA5;
s8 sb8 = -100;
u16 w16 = 0x8421;
s16 sw16 = -12345;
u32 l32 = 0x89ABCDEFUL;
s32 sl32 = -123456789L;

int main(void)
{
    u8 n;
    /* The operand is widened to int, so 0xA5 << 1 is 0x14A until the cast cuts it to 0x4A. */
    fold((u8)(b8 << 1));
    fold((u8)(b8 >> 3));
    /* With an arithmetic right shift, -100 >> 2 is -25, folded as 0xE7. */
    fold((u8)(sb8 >> 2));
    fold((u16)(w16 << 4));
    fold((u16)(w16 >> 7));
    fold((u16)(w16 >> 8));
    fold((u16)(sw16 >> 3));
    fold((u16)(sw16 >> 15));
    fold(l32 << 8);
    fold(l32 >> 1);
    fold(l32 >> 16);
    fold(l32 >> 24);
    fold((u32)(sl32 >> 5));
    fold((u32)(sl32 >> 31));
    for (n = 0; n < 32; n++) {
        if (n < 8) {
            fold((u8)(b8 << n));
            fold((u8)(b8 >> n));
            fold((u8)(s8)(sb8 >> n));
        }
        /* Counts of 16 and up are left to the 32-bit operands, because they would be undefined
           where int has 16 bits. */
        if (n < 16) {
            fold((u16)(w16 << n));
            fold((u16)(w16 >> n));
            fold((u16)(s16)(sw16 >> n));
        }
        fold(l32 << n);
        fold(l32 >> n);
        fold((u32)(sl32 >> n));
        fold((u32)(sl32 << n));
    }
    return corpus_result();
}
