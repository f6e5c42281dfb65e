/* Longs compared and updated where they lie (stack slots and globals),
   against each other and against constants, for the edge values of both
   types: every relation, signed and unsigned, and += -= &= |= ^=. */
#include "corpus.h"

u32 g_u;
s32 g_s;

static const u32 values[] = {0, 1, 0x7FFFFFFFUL, 0x80000000UL, 0xFFFFFFFFUL, 0x12345678UL, 0x89ABCDEFUL, 0x12345679UL};
#define COUNT (sizeof values / sizeof values[0])

/* The six relations of a and b as bits 0 to 5 of r. */
#define RELATIONS(a, b, r)      \
    do {                        \
        if ((a) < (b)) r |= 1;  \
        if ((a) <= (b)) r |= 2; \
        if ((a) > (b)) r |= 4;  \
        if ((a) >= (b)) r |= 8; \
        if ((a) == (b)) r |= 16; \
        if ((a) != (b)) r |= 32; \
    } while (0)

static u8 relations_u(u32 a, u32 b)
{
    u8 r = 0;
    RELATIONS(a, b, r);
    if (a < g_u) r |= 64;
    if (g_u >= b) r |= 128;
    return r;
}

static u8 relations_s(s32 a, s32 b)
{
    u8 r = 0;
    RELATIONS(a, b, r);
    if (a <= g_s) r |= 64;
    if (g_s > b) r |= 128;
    return r;
}

static u8 relations_constant(u32 a, s32 b)
{
    u8 r = 0;
    if (a < 0x12345678UL) r |= 1;
    if (a <= 0x80000000UL) r |= 2;
    if (b > -2) r |= 4;
    if (b >= 0x10000) r |= 8;
    if (a == 0xFFFFFFFFUL) r |= 16;
    if (b != 1) r |= 32;
    if (b <= -0x12345678L) r |= 64;
    if (g_u > 65535) r |= 128;
    return r;
}

static void updates(u32 a, u32 b)
{
    u32 t = a;
    t += b;
    fold(t);
    t -= a;
    fold(t);
    t += g_u;
    fold(t);
    t -= g_u;
    fold(t);
    t = a;
    t &= b;
    fold(t);
    t |= g_u;
    fold(t);
    t ^= b;
    fold(t);
    t ^= g_u;
    fold(t);
    t -= b;
    fold(t);
}

int main(void)
{
    u8 i;
    u8 j;
    for (i = 0; i < COUNT; i++) {
        for (j = 0; j < COUNT; j++) {
            g_u = values[(u8)(i + j) % COUNT];
            g_s = (s32)g_u;
            fold(relations_u(values[i], values[j]));
            fold(relations_s((s32)values[i], (s32)values[j]));
            fold(relations_constant(values[i], (s32)values[j]));
            updates(values[i], values[j]);
        }
    }
    return corpus_result();
}
