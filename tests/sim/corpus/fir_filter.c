/* Fixed-point filters: a Q15 FIR, a first-order IIR low-pass, a moving
   average over a window. */
#include "corpus.h"

/* Runs one ramped square wave through a tapped delay line and a recursive low-pass, and feeds
   squares to a running mean, folding each output. Each filter keeps its state in statics, so
   results depend on call order. */
static const s16 taps[8] = {-512, 1024, 4096, 11264, 11264, 4096, 1024, -512};

static s16 history[8];
static u8 position;

static s16 fir(s16 sample)
{
    s32 acc = 0;
    u8 i, k = position;
    history[position] = sample;
    position = (u8)((position + 1) & 7);
    for (i = 0; i < 8; i++) {
        /* k starts at the newest sample and steps back in time; the mask turns 0 - 1 into 7. */
        acc += (s32)taps[i] * history[k];
        k = (u8)((k - 1) & 7);
    }
    return (s16)(acc >> 15);
}

static s32 iir_state;

static s16 iir(s16 x)
{
    iir_state += ((s32)x * 65536L - iir_state) / 8;
    return (s16)(iir_state >> 16);
}

static u16 window[5];
static u16 window_sum;
static u8 window_pos;

static u16 moving_average(u16 x)
{
    /* The oldest entry leaves the sum before its slot is overwritten. */
    window_sum = (u16)(window_sum - window[window_pos] + x);
    window[window_pos] = x;
    window_pos = (u8)(window_pos == 4 ? 0 : window_pos + 1);
    return (u16)(window_sum / 5);
}

int main(void)
{
    u8 i;
    for (i = 0; i < 48; i++) {
        s16 x = (s16)((i & 8) ? 8000 : -8000) + (s16)(i * 37);
        fold((u16)fir(x));
        fold((u16)iir(x));
        fold(moving_average((u16)(i * i)));
    }
    return corpus_result();
}
