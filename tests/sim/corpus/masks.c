/* Tests of masked bits: char and int values and with a constant, tested
   against 0 in if, ?:, !, && and || and in signed order, with the value in
   a global, a zero-page or far global, a local, an argument, a pointee, a
   structure member and an array element; masks in the low byte, in the
   high byte, and across both. */
#include "corpus.h"

static const u16 values[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x180, 0x7FFF, 0x8000, 0x8001, 0xFF00, 0xFFFF};

struct reg { u8 flags; u16 word; s16 level; };

u16 g_word;
s16 g_level;
u8 g_byte;
TINY u16 t_word;
FAR u16 f_word;
struct reg regs[2];

/* Each test sets its own bit of the result. */
static u16 word_tests(u16 arg, const u16 *p, const struct reg *r, u8 i)
{
    u16 local = *p;
    u16 bits = 0;
    if (g_word & 0x8000) bits |= 0x0001;
    if (g_word & 0x0001) bits |= 0x0002;
    if (local & 0x0100) bits |= 0x0004;
    if (!(local & 0x0080)) bits |= 0x0008;
    if (arg & 0x4000) bits |= 0x0010;
    if (*p & 0x00FF) bits |= 0x0020;
    if (r->word & 0xFF00) bits |= 0x0040;
    if (regs[i & 1].word & 0x0180) bits |= 0x0080;
    if (t_word & 0x0200) bits |= 0x0100;
    if (f_word & 0x0002) bits |= 0x0200;
    if ((g_word & 0x0100) && (local & 0x0001)) bits |= 0x0400;
    if ((g_word & 0x0400) || !(arg & 0x0080)) bits |= 0x0800;
    bits |= (local & 0x2000) ? 0x1000 : 0;
    bits |= (u16)((r->word & 0x0008) != 0) << 13;
    if ((g_word & 0x7FFF) == 0) bits |= 0x4000;
    if (values[i] & 0x8000) bits |= 0x8000;
    return bits;
}

static u8 signed_tests(s16 level, const struct reg *r)
{
    u8 bits = 0;
    if ((g_level & -32768) < 0) bits |= 0x01;
    if ((g_level & -256) > 0) bits |= 0x02;
    if ((level & 0x00C0) > 0) bits |= 0x04;
    if ((r->level & -32768) >= 0) bits |= 0x08;
    if ((r->level & 0x7F00) <= 0) bits |= 0x10;
    if ((g_level & 0x0001) != 0) bits |= 0x20;
    return bits;
}

static u8 byte_tests(u8 arg, const u8 *p)
{
    u8 bits = 0;
    if (g_byte & 0x80) bits |= 0x01;
    if (!(g_byte & 0x01)) bits |= 0x02;
    if (arg & 0x10) bits |= 0x04;
    if (*p & 0x0F) bits |= 0x08;
    if ((g_byte & 0xF0) && (arg & 0x0F)) bits |= 0x10;
    return bits;
}

int main(void)
{
    u8 i, j;
    for (i = 0; i < sizeof values / sizeof values[0]; i++) {
        for (j = 0; j < sizeof values / sizeof values[0]; j += 3) {
            u16 v = values[i], w = values[j];
            g_word = v;
            g_level = (s16)w;
            g_byte = (u8)(v ^ (w >> 8));
            t_word = w;
            f_word = v;
            regs[0].word = w;
            regs[1].word = v;
            regs[i & 1].level = (s16)v;
            fold(word_tests(w, &values[i], &regs[j & 1], i));
            fold(signed_tests((s16)w, &regs[i & 1]));
            fold(byte_tests((u8)w, &g_byte));
        }
    }
    return corpus_result();
}
