/* Q8.8 and Q16.16 fixed-point arithmetic of a control loop. */
#include "corpus.h"

/* Multiplies, divides, clamps, interpolates and takes roots in scaled integers, widening to 32
   bits where a 16-bit product would overflow. The main routine first closes a loop: the
   controller's output, divided by 64, is added to the value it is steering. It then folds single
   results of the other helpers. */
typedef s16 q8_t;
typedef s32 q16_t;

#define Q8_ONE 256

static q8_t q8_mul(q8_t a, q8_t b)
{
    s32 product = (s32)a * b;

    /* The product carries 16 fraction bits, so eight are dropped: 384 * -1280 = -491520 becomes
       -1920, which is -7.5. */
    return (q8_t)(product >> 8);
}

static q8_t q8_div(q8_t a, q8_t b)
{
    /* A zero divisor yields the largest magnitude with the sign of a; zero itself counts as
       positive. */
    if (b == 0)
        return a < 0 ? -32767 : 32767;
    return (q8_t)(((s32)a << 8) / b);
}

static q16_t q16_mul(q16_t a, q16_t b)
{
    u8 negative = 0;
    u32 ua, ub, high, low;

    if (a < 0) { ua = (u32)-a; negative = !negative; } else ua = (u32)a;
    if (b < 0) { ub = (u32)-b; negative = !negative; } else ub = (u32)b;
    high = (ua >> 16) * ub;
    low = ((u32)(ua & 0xFFFFu) * ub) >> 16;
    return negative ? -(q16_t)(high + low) : (q16_t)(high + low);
}

static s16 saturate16(s32 value)
{
    if (value > 32767L)
        return 32767;
    if (value < -32768L)
        return -32767 - 1;
    return (s16)value;
}

struct pi {
    q8_t kp, ki;
    s32 integral;
};

static s16 pi_step(struct pi *c, s16 error)
{
    s32 out;

    c->integral += error;
    /* The clamp stops a lasting error from winding the sum up without bound, and it precedes the
       use in out. With error 1000 on the first step, out is 404000 / 256 = 1578. */
    if (c->integral > 100000L)
        c->integral = 100000L;
    else if (c->integral < -100000L)
        c->integral = -100000L;
    out = ((s32)c->kp * error + (s32)c->ki * c->integral) / Q8_ONE;
    return saturate16(out);
}

static u16 isqrt32(u32 value)
{
    u32 root = 0;
    u32 bit = 1UL << 30;

    /* For zero, bit shifts down to 0, the second loop is skipped and the root is 0. */
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return (u16)root;
}

static s16 lerp(s16 a, s16 b, u8 t)
{
    /* t is a fraction of 256, so 255 stops just short of b; t = 128 between -1000 and 3000 gives
       1000. */
    return (s16)(a + (s16)(((s32)(s16)(b - a) * t) >> 8));
}

int main(void)
{
    struct pi c = {384, 20, 0};
    s16 setpoint = 1000, value = 0;
    u16 i;
    for (i = 0; i < 50; i++) {
        s16 out = pi_step(&c, (s16)(setpoint - value));
        value = (s16)(value + out / 64);
        fold((u16)out);
        fold((u16)value);
    }
    fold((u16)q8_mul(3 * Q8_ONE / 2, -5 * Q8_ONE));
    fold((u16)q8_div(7 * Q8_ONE, 3 * Q8_ONE));
    fold((u16)q8_div(-7, 0));
    fold((u32)q16_mul(0x18000L, -0x28000L));
    fold((u32)q16_mul(-0x7FFFL, -0x123456L));
    for (i = 0; i < 30; i++) {
        fold(isqrt32((u32)i * i * 12345UL + i));
        fold((u16)lerp(-1000, 3000, (u8)(i * 8)));
    }
    fold(isqrt32(0xFFFFFFFFUL));
    return corpus_result();
}
