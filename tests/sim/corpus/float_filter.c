/* Floating-point signal work: an exponential filter, a biquad, RMS by
   Newton's square root, a linear fit. */
#include "corpus.h"

/* Filters a square wave two ways, sums the output's energy for an RMS value, then fits a line to
   ten points. Results are folded as raw bits, so the order of the float operations matters. */
static u32 bits_of(float f)
{
    union { float f; u32 u; } v;
    v.f = f;
    return v.u;
}

struct biquad { float b0, b1, b2, a1, a2, x1, x2, y1, y2; };

static float biquad_step(struct biquad *q, float x)
{
    float y = q->b0 * x + q->b1 * q->x1 + q->b2 * q->x2 - q->a1 * q->y1 - q->a2 * q->y2;
    /* The older delays are overwritten first; setting x1 before x2 would lose a sample. */
    q->x2 = q->x1;
    q->x1 = x;
    q->y2 = q->y1;
    q->y1 = y;
    return y;
}

static float root(float v)
{
    /* Twelve Newton steps follow from this guess. v must not be negative; for 0 the guess merely
       halves each time, ending at 1/4096. */
    float r = v > 1.0f ? v / 2.0f : 1.0f;
    u8 i;
    for (i = 0; i < 12; i++)
        r = 0.5f * (r + v / r);
    return r;
}

int main(void)
{
    struct biquad q = {0.2929f, 0.5858f, 0.2929f, 0.0f, 0.1716f, 0.0f, 0.0f, 0.0f, 0.0f};
    float smooth = 0.0f, energy = 0.0f;
    float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f, slope, offset;
    u8 i;
    for (i = 0; i < 32; i++) {
        float x = (i & 4) ? 1.0f : -1.0f;
        float y = biquad_step(&q, x);
        smooth += 0.125f * (x - smooth);
        energy += y * y;
        fold(bits_of(y));
        fold(bits_of(smooth));
    }
    fold(bits_of(root(energy / 32.0f)));
    for (i = 0; i < 10; i++) {
        float x = (float)i;
        float y = 3.0f * x + 2.0f + ((i & 1) ? 0.25f : -0.25f);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    /* The alternating 0.25 offsets tilt the fit slightly: the slope is near 3.015, so the last
       fold sees 301. */
    slope = (10.0f * sxy - sx * sy) / (10.0f * sxx - sx * sx);
    offset = (sy - slope * sx) / 10.0f;
    fold(bits_of(slope));
    fold(bits_of(offset));
    fold((u16)(s16)(slope * 100.0f));
    return corpus_result();
}
