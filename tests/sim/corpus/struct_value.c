/* Structures passed, returned and assigned by value. */
#include "corpus.h"

struct point { s16 x, y; };
struct box { struct point low, high; u8 tag; };
struct big { u8 bytes[40]; u32 total; };

static struct point make_point(s16 x, s16 y)
{
    struct point p;
    p.x = x;
    p.y = y;
    return p;
}

static struct point add_points(struct point a, struct point b)
{
    /* The parameter is a copy, so the sum is built in place and main's p keeps (3, -4) for use as
       b.low. */
    a.x = (s16)(a.x + b.x);
    a.y = (s16)(a.y + b.y);
    return a;
}

static s32 area(struct box b)
{
    /* Widening both differences before multiplying keeps the product from overflowing a 16-bit
       int. In main it is 100 * 200 = 20000. */
    return (s32)(b.high.x - b.low.x) * (s32)(b.high.y - b.low.y);
}

static struct big fill(u8 seed)
{
    struct big b;
    u8 i;
    b.total = 0;
    for (i = 0; i < 40; i++) {
        /* The byte wraps modulo 256 before it is added, so total sums the stored values: seed 13
           at i = 39 gives 510, stored as 254. */
        b.bytes[i] = (u8)(seed * i + 3);
        b.total += b.bytes[i];
    }
    return b;
}

struct box global_box;
struct big global_big;

int main(void)
{
    struct point p = make_point(3, -4);
    struct point q = add_points(p, make_point(100, 200));
    struct box b, c;
    struct big copy;
    u8 i;

    fold((u16)q.x);
    fold((u16)q.y);
    b.low = p;
    b.high = q;
    b.tag = 7;
    global_box = b;
    c = global_box;
    fold((u32)area(c));
    fold(c.tag);
    global_big = fill(13);
    copy = global_big;
    for (i = 0; i < 40; i += 3)
        fold(copy.bytes[i]);
    fold(copy.total);
    copy = fill(200);
    fold(copy.total);
    /* Refilling copy must leave this total as it was, which shows that the assignment copied the
       whole structure. */
    fold(global_big.total);
    return corpus_result();
}
