/* Longs shifted and rotated by constant counts: globals and locals
   read in place, values computed first, signed and unsigned, and the
   rotate written both ways round, for the edge values of both types. */
#include "corpus.h"

/* Shifts and rotates 32-bit values by the constants 1 to 31 and folds the results into the running
   digest. main loads two globals and passes two arguments, so the COUNT macro can mix operands in
   static storage with parameters. counts_low and counts_high expand COUNT once per shift distance,
   and g_t serves as a global destination. The digest depends on the order of the folds, so
   reordering the expansions changes the result. */
u32 g_u;
s32 g_s;
u32 g_t;

static const u32 values[] = {0, 1, 0x7FFFFFFFUL, 0x80000000UL, 0xFFFFFFFFUL, 0x12345678UL, 0x89ABCDEFUL};

/* n must be 1 to 31, because 0 would make the other half shift by 32, which C leaves undefined. x
   is evaluated twice. */
#define ROTATE_LEFT(x, n) (((x) << (n)) | ((x) >> (32 - (n))))
#define ROTATE_RIGHT(x, n) (((x) >> (n)) | ((x) << (32 - (n))))
/* The two shifted halves share no set bits, so the xor gives the same value as the or in
   ROTATE_LEFT. */
#define ROTATE_XOR(x, n) (((x) >> (32 - (n))) ^ ((x) << (n)))

/* Expands to statements that need t, h, l_u and l_s in the enclosing function. h is never reset
   here, so each count works on what the previous one left. */
#define COUNT(n)                                 \
    fold(g_u << n);                              \
    fold(g_u >> n);                              \
    fold((u32)(g_s >> n));                       \
    t = l_u << n;                                \
    fold(t);                                     \
    t = l_u >> n;                                \
    fold(t);                                     \
    t = (u32)(l_s >> n);                         \
    fold(t);                                     \
    g_t = l_u << n;                              \
    fold(g_t);                                   \
    g_t = g_u >> n;                              \
    fold(g_t);                                   \
    fold(l_u >> n);                              \
    fold(l_u << n);                              \
    fold((g_u ^ l_u) >> n);                      \
    fold((u32)((g_s - l_s) >> n));               \
    fold((g_u + l_u) << n);                      \
    fold(ROTATE_LEFT(g_u, n));                   \
    fold(ROTATE_RIGHT(l_u, n));                  \
    fold(ROTATE_XOR(g_u, n));                    \
    t = ROTATE_LEFT(g_u, n) & l_u;               \
    fold(t);                                     \
    g_t = (l_u >> n) | g_u;                      \
    fold(g_t);                                   \
    g_t = g_u ^ (u32)(l_s << n);                 \
    fold(g_t);                                   \
    h ^= l_u << n;                               \
    h += l_u >> n;                               \
    h |= (u32)(l_s >> n);                        \
    h += ROTATE_LEFT(g_u, n);                    \
    h &= g_u >> n;                               \
    h ^= ROTATE_RIGHT(l_u, n);                   \
    fold(h);                                     \
    g_t ^= ROTATE_RIGHT(l_u, n);                 \
    g_t += g_u << n;                             \
    fold(g_t);                                   \
    fold((l_u << n) + h);                        \
    fold(h + ROTATE_LEFT(g_u, n));

static void counts_low(u32 l_u, s32 l_s)
{
    u32 t;
    u32 h = l_u ^ (u32)0x5A5A5A5A;
    COUNT(1) COUNT(2) COUNT(3) COUNT(4) COUNT(5) COUNT(6) COUNT(7) COUNT(8)
    COUNT(9) COUNT(10) COUNT(11) COUNT(12) COUNT(13) COUNT(14) COUNT(15)
}

static void counts_high(u32 l_u, s32 l_s)
{
    u32 t;
    u32 h = l_u ^ (u32)0x5A5A5A5A;
    COUNT(16) COUNT(17) COUNT(18) COUNT(19) COUNT(20) COUNT(21) COUNT(22) COUNT(23) COUNT(24)
    COUNT(25) COUNT(26) COUNT(27) COUNT(28) COUNT(29) COUNT(30) COUNT(31)
}

int main(void)
{
    u8 i;
    u8 j;
    for (i = 0; i < sizeof values / sizeof values[0]; i++) {
        /* With seven values an offset of 3 never pairs an entry with itself: i = 5 gives j = 8 % 7
           = 1. */
        j = (u8)((i + 3) % (sizeof values / sizeof values[0]));
        g_u = values[i];
        g_s = (s32)values[j];
        counts_low(values[j], (s32)values[i]);
        counts_high(values[j], (s32)values[i]);
    }
    return corpus_result();
}
