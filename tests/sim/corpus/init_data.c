/* Initialised data: globals, constant tables, static locals, strings,
   structures with nested initialisers. */
#include "corpus.h"

/* Folds data that must already hold its initial values when the main routine starts, both writable
   and constant. Some of it is then changed, to show that initialised variables are writable as
   well. */
u8 counter = 5;
s16 offsets[5] = {-2, -1, 0, 1, 2};
u32 big = 3000000000UL;
const u16 primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
const char greeting[] = "hello, world";
const char *const words[] = {"alpha", "beta", "gamma"};

struct entry { const char *name; u16 value; s8 delta; };
const struct entry entries[] = {{"one", 1, -1}, {"two", 2, 2}, {"ten", 10, -10}};

struct nested { struct { u8 a, b; } pair; u32 tail[2]; };
struct nested n = {{3, 4}, {0x11223344UL, 5}};

static u16 next_id(void)
{
    static u16 id = 100;
    /* The old value is returned, and the static survives between calls, giving 100, 101, 102. */
    return id++;
}

int main(void)
{
    u8 i;
    u16 s = 0;
    fold(counter);
    counter += 3;
    fold(counter);
    for (i = 0; i < 5; i++)
        fold((u16)offsets[i]);
    fold(big);
    /* Multiplying before each addition makes the result depend on element order. */
    for (i = 0; i < 10; i++)
        s = (u16)(s * 31 + primes[i]);
    fold(s);
    for (i = 0; greeting[i]; i++)
        fold((u8)greeting[i]);
    for (i = 0; i < 3; i++) {
        fold((u8)words[i][0]);
        fold((u8)words[i][2]);
        fold((u8)entries[i].name[1]);
        fold(entries[i].value);
        /* The cast keeps the fold to one byte: -10 goes in as 246. */
        fold((u8)entries[i].delta);
    }
    fold(n.pair.a);
    fold(n.pair.b);
    fold(n.tail[0]);
    fold(n.tail[1]);
    for (i = 0; i < 3; i++)
        fold(next_id());
    return corpus_result();
}
