/* Single-precision arithmetic: sums, products, quotients, compares. */
#include "corpus.h"

/* Applies each operator to every ordered pair from a table of mixed magnitudes, then a cubic, a
   negation and a square root iteration, folding exact bit patterns. */
static u32 bits_of(float f)
{
    union { float f; u32 u; } v;
    v.f = f;
    return v.u;
}

static const float values[] = {0.0f, 1.0f, -1.5f, 3.14159f, 1000.25f, -0.001f, 65536.0f, 1e-3f, 123456.7f};

static float poly(float x)
{
    /* Horner's form needs three multiplications; x = 1 gives 1.25, then 2, then -1. */
    return ((2.5f * x - 1.25f) * x + 0.75f) * x - 3.0f;
}

int main(void)
{
    u8 i, j;
    float acc = 0.0f;
    for (i = 0; i < 9; i++) {
        for (j = 0; j < 9; j++) {
            float a = values[i], b = values[j];
            fold(bits_of(a + b));
            fold(bits_of(a - b));
            fold(bits_of(a * b));
            if (b != 0.0f)
                fold(bits_of(a / b));
            fold(a < b);
            fold(a == b);
        }
        fold(bits_of(poly(values[i])));
        /* Negated zero still equals zero, so only its bits reveal the sign. */
        fold(bits_of(-values[i]));
        acc += values[i] * 0.5f;
    }
    fold(bits_of(acc));
    {
        float x = 2.0f, r = 1.0f;
        for (i = 0; i < 8; i++)
            r = 0.5f * (r + x / r);
        fold(bits_of(r));
    }
    return corpus_result();
}
