/* Unions as variant records, copied by value; a tag says which member is
   live. */
#include "corpus.h"

enum kind { K_BYTE, K_WORD, K_LONG, K_PAIR };

struct value {
    u8 kind;
    union {
        u8 byte;
        s16 word;
        u32 lng;
        struct { u8 a, b; } pair;
    } u;
};

/* Writes only the member chosen by kind, and weigh must pick its member by the same rule. The
   default branch serves K_PAIR: seed 0x48D14 gives a = 0x14 and b = 0x8D. */
static struct value make(u8 kind, u32 seed)
{
    struct value v;
    v.kind = kind;
    switch (kind) {
    case K_BYTE: v.u.byte = (u8)seed; break;
    case K_WORD: v.u.word = (s16)(u16)seed; break;
    case K_LONG: v.u.lng = seed * 3; break;
    default: v.u.pair.a = (u8)seed; v.u.pair.b = (u8)(seed >> 8); break;
    }
    return v;
}

static u32 weigh(struct value v)
{
    switch (v.kind) {
    case K_BYTE: return v.u.byte;
    /* Going through s32 extends the sign, so the word 0xD39E weighs 0xFFFFD39E. */
    case K_WORD: return (u32)(s32)v.u.word;
    case K_LONG: return v.u.lng;
    default: return (u32)v.u.pair.a * v.u.pair.b;
    }
}

union cell { u16 word; u8 byte; };
union cell cells[4];

int main(void)
{
    struct value table[8];
    u8 i;
    for (i = 0; i < 8; i++)
        table[i] = make((u8)(i & 3), 0x12345UL * (i + 1));
    for (i = 0; i < 8; i++) {
        /* Takes a copy of each entry, last entry first. */
        struct value v = table[7 - i];
        fold(weigh(v));
    }
    for (i = 0; i < 4; i++)
        cells[i].word = (u16)(1000 * i + 1);
    for (i = 0; i < 4; i++) {
        union cell c = cells[i];
        fold(c.word);
    }
    return corpus_result();
}
