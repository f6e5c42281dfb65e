/* Bit-fields in int units: fields that cross a byte, reach bit 15, fill
   the unit. */
#include "corpus.h"

/* Stores growing products into 16-bit bit-fields of various widths and folds what reads back, then
   applies compound assignments and comparisons to the values left by the last pass. Those later
   results depend on the loop ending at i = 23. */
struct reg16 {
    u16 enable : 1;
    u16 mode : 3;
    u16 prescale : 7;
    u16 top : 5;
};
struct halves {
    u16 low : 8;
    u16 high : 8;
};
struct odd {
    u16 skip : 7;
    u16 cross : 9;
};
struct word {
    u16 all : 16;
};
struct flags12 {
    u16 f0 : 1;
    u16 pad : 11;
    u16 f12 : 1;
    u16 rest : 3;
};

struct reg16 r;
struct halves h;
struct odd o;
struct word w;
struct flags12 fl;

int main(void)
{
    u16 i;
    for (i = 0; i < 24; i++) {
        r.enable = i;
        r.mode = i * 5u;
        /* Only seven bits survive: 23 * 11 = 253 reads back as 125. */
        r.prescale = i * 11u;
        r.top = i * 3u;
        fold((u32)r.enable << 24 | (u32)r.mode << 16 | (u32)r.prescale << 8 | r.top);
        h.low = i * 37u;
        h.high = i * 41u;
        fold((u16)(h.low + (h.high << 8)));
        o.skip = i * 9u;
        o.cross = i * 29u;
        fold((u32)o.skip << 16 | o.cross);
        w.all = i * 2999u;
        fold(w.all);
        fl.f12 = i;
        fl.f0 = i >> 1;
        fl.pad = i * 100u;
        fl.rest = i;
        fold((u32)fl.f12 << 24 | (u32)fl.f0 << 16 | fl.pad);
        fold(fl.rest);
    }
    /* cross holds 667 - 512 = 155 here, so the sum 455 still fits nine bits. */
    o.cross += 300;
    fold(o.cross);
    r.prescale |= 0x41;
    fold(r.prescale);
    /* Clears bits 0, 1 and 6, taking 0x7D to 0x3C. */
    r.prescale &= 0x3C;
    fold(r.prescale);
    r.top ^= 0x1F;
    fold(r.top);
    fold(o.cross == 300);
    fold(r.mode == 5);
    return corpus_result();
}
