/* Longs at the edges: every relation, signed and unsigned, between locals,
   against globals and constants; shifts and rotates by every kind of
   constant count; add, subtract, and, or, xor between locals, globals and
   constants; widening of chars and ints. */
#include "corpus.h"

static const u32 edges[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000,
                            0xFFFFFFFF, 0xFFFFFFFE, 0x12345678, 0x80000001, 0xFF00FF00};
#define EDGES (sizeof edges / sizeof edges[0])

u32 gu;
s32 gs;

static u16 relations(u32 a, u32 b)
{
    s32 x = (s32)a, y = (s32)b;
    u16 r = 0;
    if (a < b) r |= 1;
    if (a <= b) r |= 2;
    if (a > b) r |= 4;
    if (a >= b) r |= 8;
    if (a == b) r |= 16;
    if (a != b) r |= 32;
    if (x < y) r |= 64;
    if (x <= y) r |= 128;
    if (x > y) r |= 256;
    if (x >= y) r |= 512;
    /* against globals */
    gu = b;
    gs = y;
    if (a < gu) r |= 1024;
    if (a <= gu) r ^= 2048;
    if (x > gs) r |= 4096;
    if (x >= gs) r ^= 8192;
    if (a != gu) r ^= 16384;
    return r;
}

static u32 shifts_u(u32 v)
{
    u32 h = 0;
    h ^= v << 1;
    h += v << 7;
    h ^= v << 8;
    h += v << 15;
    h ^= v << 16;
    h += v << 24;
    h ^= v << 31;
    h += v >> 1;
    h ^= v >> 7;
    h += v >> 8;
    h ^= v >> 15;
    h += v >> 16;
    h ^= v >> 24;
    h += v >> 31;
    h ^= (v << 5) | (v >> 27);
    h += (v << 13) | (v >> 19);
    h ^= (v >> 3) | (v << 29);
    return h;
}

static u32 shifts_s(s32 v)
{
    u32 h = 0;
    h ^= (u32)(v >> 1);
    h += (u32)(v >> 7);
    h ^= (u32)(v >> 8);
    h += (u32)(v >> 15);
    h ^= (u32)(v >> 16);
    h += (u32)(v >> 24);
    h ^= (u32)(v >> 31);
    return h;
}

static u32 arithmetic(u32 a, u32 b)
{
    u32 r = a + b;
    u32 t;
    r ^= a - b;
    r += (a & b) ^ (a | b);
    t = a;
    t += b;
    t -= (u32)0x10001;
    t ^= b;
    t |= (u32)0x80;
    t &= (u32)0xFFFF00FF;
    r ^= t;
    gu = a;
    gu -= b;
    gu += (u32)0x12345;
    gu ^= a;
    r += gu;
    r += a ^ (u32)0x5A5A5A5A;
    r -= b & (u32)0xF0F0F0F0;
    return r;
}

static u32 widening(u8 c, s8 d, u16 i, s16 j)
{
    u32 r = c;
    s32 s = d;
    r += i;
    s += j;
    r ^= (u32)s;
    r += (u32)(s32)j * 3;
    return r;
}

/* A long with a char, in a local, a global, through a pointer and as a
   value: the unsigned char changes the low byte alone, the signed one
   reaches every byte. */
static u32 with_chars(u32 v, u8 c, s8 d, u32 *p)
{
    u32 r = v;
    s32 s = (s32)v;
    r ^= c;
    r += c;
    gu = v;
    gu |= c;
    gu += c;
    *p = v;
    *p &= c;
    *p += c;
    r ^= gu ^ *p;
    r += (v ^ c) + (v | c) + (v & c) + (v + c);
    s ^= d;
    s += d;
    s |= d;
    r ^= (u32)s;
    s = (s32)v;
    s &= d;
    r += (u32)s + (u32)((s32)v ^ d) + (u32)((s32)v + d);
    return r;
}

/* Chars and ints widened as arguments. */
static u32 take2(s32 a, u32 b)
{
    return (u32)a ^ (b << 1);
}

static u32 arguments(u32 v)
{
    s16 j = (s16)v;
    s8 d = (s8)v;
    u16 i = (u16)v;
    u8 c = (u8)v;
    u32 r = take2(j, i);
    r += take2(d, c);
    r ^= take2((s16)(j + 1), (u16)(i >> 1));
    r += take2((s8)(d ^ c), (u8)(c + 1));
    return r;
}

int main(void)
{
    u8 i, j;
    for (i = 0; i < EDGES; i++) {
        for (j = 0; j < EDGES; j++) {
            fold(relations(edges[i], edges[j]));
            fold(arithmetic(edges[i], edges[j]));
        }
        fold(shifts_u(edges[i]));
        fold(shifts_s((s32)edges[i]));
        fold(widening((u8)edges[i], (s8)edges[i], (u16)edges[i], (s16)edges[i]));
        fold(relations(edges[i], 0));
        fold(arguments(edges[i]));
        for (j = 0; j < EDGES; j += 3) {
            u32 cell;
            fold(with_chars(edges[i], (u8)edges[j], (s8)edges[j], &cell));
            fold(cell);
        }
    }
    return corpus_result();
}
