/* A byte ring buffer of a serial driver: one producer, one consumer. */
#include "corpus.h"

/* Queues bytes in a fixed array, using a count to tell full from empty, since head equals tail in
   both cases. The size must stay a power of two because the indexes wrap by masking. Initialise a
   ring before using it. */
#define RING_SIZE 16

struct ring {
    u8 data[RING_SIZE];
    u8 head;
    u8 tail;
    u8 count;
};

static struct ring rx;

static void ring_init(struct ring *r)
{
    r->head = 0;
    r->tail = 0;
    r->count = 0;
}

static u8 ring_put(struct ring *r, u8 c)
{
    /* A full ring refuses the new byte and keeps the old ones. */
    if (r->count >= RING_SIZE)
        return 0;
    r->data[r->head] = c;
    r->head = (u8)((r->head + 1) & (RING_SIZE - 1));
    r->count++;
    return 1;
}

static s16 ring_get(struct ring *r)
{
    u8 c;

    /* -1 cannot be mistaken for data, which is returned as 0 to 255. */
    if (r->count == 0)
        return -1;
    c = r->data[r->tail];
    r->tail = (u8)((r->tail + 1) & (RING_SIZE - 1));
    r->count--;
    return c;
}

static u8 ring_free(const struct ring *r)
{
    return (u8)(RING_SIZE - r->count);
}

static s16 ring_peek(const struct ring *r, u8 offset)
{
    if (offset >= r->count)
        return -1;
    /* offset counts from the oldest byte, and nothing is removed. */
    return r->data[(r->tail + offset) & (RING_SIZE - 1)];
}

static s16 ring_selftest(const char *text)
{
    s16 sum = 0;
    s16 c;

    ring_init(&rx);
    /* The text is longer than the ring, so filling stops after 16 characters and only those are
       summed. */
    while (*text != '\0' && ring_put(&rx, (u8)*text))
        text++;
    while ((c = ring_get(&rx)) >= 0)
        sum = (s16)(sum + c);
    return sum;
}

int main(void)
{
    u8 i;
    fold((u16)ring_selftest("The quick brown fox jumps over the lazy dog"));
    ring_init(&rx);
    for (i = 0; i < 40; i++) {
        if (i % 3 != 2)
            fold(ring_put(&rx, (u8)(i * 7)));
        else
            fold((u16)ring_get(&rx));
        fold(ring_free(&rx));
        fold((u16)ring_peek(&rx, 2));
    }
    return corpus_result();
}
