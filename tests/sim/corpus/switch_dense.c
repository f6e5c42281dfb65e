/* A dense switch (a jump table) and a small one with fall-through. */
#include "corpus.h"

static u16 opcode(u8 op, u16 a, u16 b)
{
    switch (op) {
    case 0: return (u16)(a + b);
    case 1: return (u16)(a - b);
    case 2: return (u16)(a * b);
    case 3: return (u16)(a & b);
    case 4: return (u16)(a | b);
    case 5: return (u16)(a ^ b);
    /* Masking keeps the count within 0 to 15. With b = 567 the shift is 7. */
    case 6: return (u16)(a << (b & 15));
    case 7: return (u16)(a >> (b & 15));
    case 8: return (u16)~a;
    case 9: return (u16)-a;
    case 10: return a > b ? a : b;
    case 11: return a < b ? a : b;
    default: return 0xFFFF;
    }
}

/* Each case runs on into the lower ones, so 4 gives 4 + 3 + 2 + 1 = 10 and 3 gives 6. Zero has no
   case and gives 100, as do values above 4. */
static u8 count_down(u8 n)
{
    u8 r = 0;
    switch (n) {
    case 4: r += 4;
    case 3: r += 3;
    case 2: r += 2;
    case 1: r += 1;
        break;
    default:
        r = 100;
    }
    return r;
}

int main(void)
{
    u8 op;
    /* Operations 12 and 13 reach the default result. */
    for (op = 0; op < 14; op++) {
        fold(opcode(op, 1234, 567));
        fold(opcode(op, 65000u, 3));
    }
    for (op = 0; op < 7; op++)
        fold(count_down(op));
    return corpus_result();
}
