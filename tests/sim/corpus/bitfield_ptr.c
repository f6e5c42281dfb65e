/* Bit-fields reached through pointers, in arrays and in locals. */
#include "corpus.h"

/* Fills an array of bit-field structures through a pointer, then updates a local copy and the
   array elements, folding a digest that packs all five fields. */
struct cfg {
    u8 id : 3;
    u8 on : 1;
    u8 level : 4;
    u16 rate : 10;
    u16 mode : 6;
};

struct cfg table[6];

/* Assignments keep only the field's width: id 5 gives 25, stored in level as 9. */
static void setup(struct cfg *c, u8 id, u16 rate)
{
    c->id = id;
    c->on = id & 1;
    c->level = (u8)(id * 5);
    c->rate = rate;
    c->mode = (u16)(rate >> 4);
}

static u32 digest(const struct cfg *c)
{
    return (u32)c->id << 24 | (u32)c->on << 20 | (u32)c->level << 16 | (u32)c->rate << 6 | c->mode;
}

int main(void)
{
    u8 i;
    struct cfg local;
    for (i = 0; i < 6; i++)
        setup(&table[i], i, (u16)(i * 173u + 5));
    for (i = 0; i < 6; i++)
        fold(digest(&table[i]));
    local = table[3];
    /* level was 15, so adding 2 wraps to 1; table[3] itself is unaffected. */
    local.level += 2;
    local.rate -= 100;
    fold(digest(&local));
    for (i = 0; i < 6; i++) {
        struct cfg *p = &table[i];
        p->on = !p->on;
        p->level ^= 0x9;
        p->rate += 7;
        fold(digest(p));
        fold(p->on == 1);
    }
    return corpus_result();
}
