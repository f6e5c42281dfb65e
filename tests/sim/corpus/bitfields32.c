/* Bit-fields in long units, among them fields that end at bit 31 with the
   top bit set. */
#include "corpus.h"

/* Spreads successive values of a multiplicative generator over 32-bit bit-field layouts and folds
   each field, then writes fields individually. */
struct reg32 {
    u32 low : 4;
    u32 mid : 20;
    u32 top : 8;
};
struct top1 {
    u32 rest : 31;
    u32 sign : 1;
};
struct wide {
    u32 small : 3;
    u32 big : 29;
};
struct full {
    u32 all : 32;
};

struct reg32 r;
struct top1 t;
struct wide w;
struct full f;

int main(void)
{
    u32 v = 0x9E3779B9UL;
    u8 i;
    for (i = 0; i < 16; i++) {
        v = v * 1103515245UL + 12345;
        r.low = v;
        r.mid = v >> 4;
        r.top = v >> 24;
        fold(r.low);
        fold(r.mid);
        fold(r.top);
        /* Drops bit 31, which the next store places in sign, so the two fields together hold all
           of v. */
        t.rest = v;
        t.sign = v >> 31;
        fold(t.sign);
        fold(t.rest);
        w.small = v >> 3;
        w.big = v;
        fold(w.small);
        fold(w.big);
        f.all = v ^ 0xFFFF0000UL;
        fold(f.all);
    }
    r.top = 0xF0;
    fold(r.top);
    r.mid = 0x12345;
    r.low = 9;
    fold(r.mid);
    fold(r.low);
    w.big = 0x1FFFFFFFUL;
    fold(w.big);
    /* small must still hold its loop value after its neighbour was filled with ones. */
    fold(w.small);
    return corpus_result();
}
