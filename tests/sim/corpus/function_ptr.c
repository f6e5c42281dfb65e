/* Function pointers: a dispatch table, callbacks, a pointer in a
   structure. */
#include "corpus.h"

/* Calls functions through an array, a parameter and a structure member. One table feeds a left
   fold over an array; the other maps codes to actions that all update one shared sum, so the order
   of dispatches shows in the result. */
typedef s16 (*binary)(s16, s16);

static s16 add(s16 a, s16 b) { return (s16)(a + b); }
static s16 sub(s16 a, s16 b) { return (s16)(a - b); }
static s16 mul(s16 a, s16 b) { return (s16)(a * b); }
static s16 maxi(s16 a, s16 b) { return a > b ? a : b; }

static const binary table[4] = {add, sub, mul, maxi};

static s16 reduce(const s16 *v, u8 n, binary f, s16 start)
{
    u8 i;
    for (i = 0; i < n; i++)
        start = f(start, v[i]);
    /* The running value is the left operand: sub with start 2 gives -110 here. */
    return start;
}

struct handler { u8 code; void (*action)(u8); };

static u16 log_sum;
static void on_start(u8 x) { log_sum = (u16)(log_sum + x); }
static void on_stop(u8 x) { log_sum = (u16)(log_sum * 3 + x); }
static void on_reset(u8 x) { log_sum = x; }

static const struct handler handlers[] = {{1, on_start}, {2, on_stop}, {3, on_reset}};

/* The first matching code wins, and an unknown one does nothing. Codes 1, 2, 3 with 11, 22, 33
   leave 11, 55, 33. */
static void dispatch(u8 code, u8 arg)
{
    u8 i;
    for (i = 0; i < 3; i++)
        if (handlers[i].code == code) {
            handlers[i].action(arg);
            return;
        }
}

int main(void)
{
    static const s16 values[] = {3, -7, 12, 100, -5, 9};
    u8 i;
    for (i = 0; i < 4; i++)
        fold((u16)reduce(values, 6, table[i], (s16)(i + 1)));
    for (i = 0; i < 12; i++) {
        dispatch((u8)(i % 4), (u8)(i * 11));
        fold(log_sum);
    }
    return corpus_result();
}
