/* Bit-fields in char units: every width, set, read, updated. */
#include "corpus.h"

/* Writes and reads 8-bit bit-fields in a loop, then updates the values left by its last pass, i =
   19. Excess bits are dropped on each store. */
struct flags {
    u8 a : 1;
    u8 b : 2;
    u8 c : 5;
};
struct nibbles {
    u8 low : 4;
    u8 high : 4;
};
struct packed7 {
    u8 one : 1;
    u8 seven : 7;
};
struct whole {
    u8 all : 8;
};
/* three and six need nine bits together, more than one u8 unit holds. */
struct spans {
    u8 three : 3;
    u8 six : 6;
    u8 two : 2;
};

struct flags f;
struct nibbles n;
struct packed7 p7;
struct whole w;
struct spans s;

int main(void)
{
    u8 i;
    for (i = 0; i < 20; i++) {
        f.a = i;
        f.b = (u8)(i * 3);
        f.c = (u8)(i * 7);
        fold((u32)f.a << 16 | (u32)f.b << 8 | f.c);
        n.low = (u8)(i + 9);
        n.high = (u8)(15 - i);
        fold((u16)(n.low * 16 + n.high));
        p7.one = (u8)(i >> 1);
        p7.seven = (u8)(i * 13);
        fold((u16)(p7.one + p7.seven));
        w.all = (u8)(i * 17);
        fold(w.all);
        s.three = i;
        s.six = (u8)(i * 5);
        s.two = (u8)(i + 1);
        fold((u32)s.three << 16 | (u32)s.six << 8 | s.two);
    }
    f.c += 3;
    fold(f.c);
    /* c goes from 8 to -1, which five bits store as 31. */
    f.c -= 9;
    fold(f.c);
    f.b |= 1;
    fold(f.b);
    f.b &= 2;
    fold(f.b);
    f.c ^= 0x15;
    fold(f.c);
    /* high was 15 - 19 = -4, stored as 12, and becomes 13. */
    n.high++;
    fold(n.high);
    n.low--;
    fold(n.low);
    fold(f.a == 1);
    fold(n.high == 3);
    fold(s.six != 20);
    p7.one = 1;
    fold(p7.one);
    p7.one = 0;
    /* Clearing one must leave seven at 119. */
    fold(p7.seven);
    return corpus_result();
}
