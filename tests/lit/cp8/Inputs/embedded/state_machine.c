/* Protocol and debouncing state machines of a small controller. */
enum state { IDLE, HEADER, LENGTH, PAYLOAD, CHECK, DONE };

struct parser_state {
    enum state state;
    unsigned char length;
    unsigned char received;
    unsigned char sum;
    unsigned char payload[8];
};

/* Takes one byte a call and returns 1 when a frame is complete, -1 for a length that is too large,
   and otherwise 0, also for a wrong check sum. The bytes 7E 02 10 20 30 make a whole frame, as
   0x10 + 0x20 = 0x30. */
int frame_feed(struct parser_state *p, unsigned char byte)
{
    switch (p->state) {
    case IDLE:
        if (byte == 0x7E)
            p->state = HEADER;
        break;
    case HEADER:
        /* The byte that arrives in this state is already the length, so the fields are reset and
           the same byte goes on to the next case. */
        p->sum = 0;
        p->received = 0;
        p->state = LENGTH;
        /* fall through */
    case LENGTH:
        /* This bound keeps the index in PAYLOAD inside the array, as received stops at length. */
        if (byte > sizeof p->payload) {
            p->state = IDLE;
            return -1;
        }
        p->length = byte;
        /* An empty frame must skip PAYLOAD: there the count is compared after a byte is stored, so
           it would be 1 at the first test and miss 0. */
        p->state = byte ? PAYLOAD : CHECK;
        break;
    case PAYLOAD:
        p->payload[p->received++] = byte;
        p->sum += byte;
        if (p->received == p->length)
            p->state = CHECK;
        break;
    case CHECK:
        p->state = byte == p->sum ? DONE : IDLE;
        return p->state == DONE;
    default:
        /* Reached from DONE: the byte after a complete frame only brings the machine back to IDLE. */
        p->state = IDLE;
        break;
    }
    return 0;
}

/* A key is pressed after four equal samples. */
unsigned char debounce(unsigned char *history, unsigned char sample)
{
    unsigned char result;

    *history = (unsigned char)((*history << 1) | (sample & 1));
    /* Only the last four samples count. Mixed ones give 2, neither pressed nor released, so a
       caller can keep its former state. */
    switch (*history & 0x0F) {
    case 0x0F:
        result = 1;
        break;
    case 0x00:
        result = 0;
        break;
    default:
        result = 2;
        break;
    }
    return result;
}

/* Traffic light: the next phase and how long it lasts. */
int next_phase(int phase, int *seconds)
{
    static const int durations[4] = {30, 3, 20, 3};

    /* The mask wraps phase 3 to 0, so the index stays within the four durations. */
    phase = (phase + 1) & 3;
    *seconds = durations[phase];
    return phase;
}

int count_transitions(const unsigned char *samples, int n)
{
    int i, changes = 0;
    unsigned char last;

    if (n <= 0)
        return 0;
    last = samples[0];
    for (i = 1; i < n; i++) {
        if (samples[i] == last)
            continue;
        changes++;
        last = samples[i];
    }
    return changes;
}

int find_command(const char *word)
{
    /* The null pointer ends the search loop, so new names go before it; the position of a name is
       the result. */
    static const char *const names[] = {"stop", "go", "reset", 0};
    int i;
    const char *a, *b;

    for (i = 0; names[i] != 0; i++) {
        a = names[i];
        b = word;
        while (*a != '\0' && *a == *b) {
            a++;
            b++;
        }
        /* Equal characters here mean that both strings ended together. For "gone" against "go" it
           compares '\0' with 'n' and goes on to the next name. */
        if (*a == *b)
            goto found;
    }
    return -1;
found:
    return i;
}
