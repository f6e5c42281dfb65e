/* Q8.8 and Q16.16 fixed-point arithmetic of a control loop. */
typedef int q8_t;
typedef long q16_t;

#define Q8_ONE 256

q8_t q8_mul(q8_t a, q8_t b)
{
    /* One operand is widened first, since the product has 16 fraction bits: 1.5 * 2.0 is 384 * 512
       = 196608, and the shift by 8 gives 768, or 3.0. */
    long product = (long)a * b;

    return (q8_t)(product >> 8);
}

q8_t q8_div(q8_t a, q8_t b)
{
    /* Division by zero gives the limit with the sign of a; 0 / 0 counts as positive. */
    if (b == 0)
        return a < 0 ? -32767 : 32767;
    return (q8_t)(((long)a << 8) / b);
}

q16_t q16_mul(q16_t a, q16_t b)
{
    int negative = 0;
    unsigned long ua, ub, high, low;

    if (a < 0) { ua = (unsigned long)-a; negative = !negative; } else ua = (unsigned long)a;
    if (b < 0) { ub = (unsigned long)-b; negative = !negative; } else ub = (unsigned long)b;
    high = (ua >> 16) * ub;
    low = ((ua & 0xFFFFUL) * ub) >> 16;
    return negative ? -(q16_t)(high + low) : (q16_t)(high + low);
}

int saturate16(long value)
{
    if (value > 32767L)
        return 32767;
    /* Written as a difference because 32768 does not fit a 16-bit int, so -32768 would have type
       long. */
    if (value < -32768L)
        return -32767 - 1;
    return (int)value;
}

/* A proportional-integral step with an integrator that is clamped. */
struct pi {
    q8_t kp, ki;
    long integral;
};

int pi_step(struct pi *c, int error)
{
    long out;

    c->integral += error;
    /* The clamp is applied before the sum is used, so a lasting error can't build up an integral
       that takes long to unwind. */
    if (c->integral > 100000L)
        c->integral = 100000L;
    else if (c->integral < -100000L)
        c->integral = -100000L;
    out = ((long)c->kp * error + (long)c->ki * c->integral) / Q8_ONE;
    return saturate16(out);
}

unsigned int isqrt32(unsigned long value)
{
    unsigned long root = 0;
    unsigned long bit = 1UL << 30;

    /* Starts at the largest power of four not above value. For 10 that is 4: root becomes 4, then
       (4 >> 1) + 1 = 3, the result. For 0 the bit runs out and root stays 0. */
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
    return (unsigned int)root;
}

int lerp(int a, int b, unsigned char t)
{
    /* t counts in 256ths: from 10 to 20 with t = 128 gives 10 + (1280 >> 8) = 15. At t = 255, 0 to
       100 gives 99, not 100. */
    return a + (int)(((long)(b - a) * t) >> 8);
}
