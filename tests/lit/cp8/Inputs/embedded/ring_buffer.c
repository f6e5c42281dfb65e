/* A byte ring buffer of a serial driver: one producer, one consumer. */
#define RING_SIZE 16

struct ring {
    unsigned char data[RING_SIZE];
    unsigned char head;
    unsigned char tail;
    unsigned char count;
};

static struct ring rx;

void ring_init(struct ring *r)
{
    r->head = 0;
    r->tail = 0;
    r->count = 0;
}

int ring_put(struct ring *r, unsigned char c)
{
    if (r->count >= RING_SIZE)
        return 0;
    r->data[r->head] = c;
    r->head = (unsigned char)((r->head + 1) & (RING_SIZE - 1));
    r->count++;
    return 1;
}

int ring_get(struct ring *r)
{
    unsigned char c;

    if (r->count == 0)
        return -1;
    c = r->data[r->tail];
    r->tail = (unsigned char)((r->tail + 1) & (RING_SIZE - 1));
    r->count--;
    return c;
}

unsigned char ring_free(const struct ring *r)
{
    return (unsigned char)(RING_SIZE - r->count);
}

int ring_peek(const struct ring *r, unsigned char offset)
{
    if (offset >= r->count)
        return -1;
    return r->data[(r->tail + offset) & (RING_SIZE - 1)];
}

/* Fills the buffer from a string and drains it again: the sum of what
   came out. */
int ring_selftest(const char *text)
{
    int sum = 0;
    int c;

    ring_init(&rx);
    while (*text != '\0' && ring_put(&rx, (unsigned char)*text))
        text++;
    while ((c = ring_get(&rx)) >= 0)
        sum += c;
    return sum;
}
