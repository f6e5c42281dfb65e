/* Protocol and debouncing state machines of a small controller. */
#include "corpus.h"

enum state { IDLE, HEADER, LENGTH, PAYLOAD, CHECK, DONE };

struct parser_state {
    enum state state;
    u8 length;
    u8 received;
    u8 sum;
    u8 payload[8];
};

/* Feeds one byte. Returns 1 when a frame ends with a matching sum, -1 when the length exceeds the
   payload, and 0 otherwise, which includes a wrong sum. */
static s16 frame_feed(struct parser_state *p, u8 byte)
{
    switch (p->state) {
    case IDLE:
        if (byte == 0x7E)
            p->state = HEADER;
        break;
    case HEADER:
        p->sum = 0;
        p->received = 0;
        /* The same byte goes on to be the length, so LENGTH is replaced before the call returns. */
        p->state = LENGTH;
        /* fall through */
    case LENGTH:
        if (byte > sizeof p->payload) {
            p->state = IDLE;
            return -1;
        }
        p->length = byte;
        /* A zero length skips PAYLOAD, where received would already be past it. The sum is then
           still 0, so 0x7E 0 0 is a complete frame. */
        p->state = byte ? PAYLOAD : CHECK;
        break;
    case PAYLOAD:
        /* The length check holds received below 8 here, and the sum wraps modulo 256. */
        p->payload[p->received++] = byte;
        p->sum += byte;
        if (p->received == p->length)
            p->state = CHECK;
        break;
    case CHECK:
        p->state = byte == p->sum ? DONE : IDLE;
        return p->state == DONE;
    default:
        p->state = IDLE;
        break;
    }
    return 0;
}

/* Returns 1 or 0 once the last four samples agree and 2 while they differ. In main the samples
   begin 1, 1, 0, 0, 1, 1, 1, 1, so the first 1 is returned for the eighth. */
static u8 debounce(u8 *history, u8 sample)
{
    u8 result;

    *history = (u8)((*history << 1) | (sample & 1));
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

static s16 next_phase(s16 phase, s16 *seconds)
{
    static const s16 durations[4] = {30, 3, 20, 3};

    /* The mask wraps phase 3 to 0. Starting from 0, the first call gives phase 1 and 3 seconds,
       folded as 103. */
    phase = (s16)((phase + 1) & 3);
    *seconds = durations[phase];
    return phase;
}

static s16 find_command(const char *word)
{
    static const char *const names[] = {"stop", "go", "reset", 0};
    s16 i;
    const char *a, *b;

    for (i = 0; names[i] != 0; i++) {
        a = names[i];
        b = word;
        while (*a != '\0' && *a == *b) {
            a++;
            b++;
        }
        /* The loop ends at a mismatch or at the end of the name, so equality here means both
           strings ended. "rese" fails against "reset" because 't' meets the terminator. */
        if (*a == *b)
            goto found;
    }
    return -1;
found:
    return i;
}

static const u8 stream[] = {1, 0x7E, 0, 3, 10, 20, 30, 60, 0x7E, 0, 2, 5, 5, 11, 0x7E, 0, 9, 0x7E, 0, 0, 0};

int main(void)
{
    struct parser_state p;
    u8 i, history = 0;
    s16 phase = 0, seconds = 0;
    p.state = IDLE;
    for (i = 0; i < sizeof stream; i++) {
        fold((u16)frame_feed(&p, stream[i]));
        fold(p.state);
    }
    for (i = 0; i < 24; i++)
        fold(debounce(&history, (u8)((0xF0F3u >> (i & 15)) & 1)));
    for (i = 0; i < 6; i++) {
        phase = next_phase(phase, &seconds);
        fold((u16)(phase * 100 + seconds));
    }
    fold((u16)find_command("go"));
    fold((u16)find_command("reset"));
    fold((u16)find_command("rese"));
    fold((u16)find_command("stop"));
    return corpus_result();
}
