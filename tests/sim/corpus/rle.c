/* Run-length encoding and decoding of a byte stream. */
#include "corpus.h"

/* Each run becomes a count byte and a value byte, so the output takes at most two bytes per input
   byte. The 13 runs in main's source give n = 26. */
static u8 encode(const u8 *in, u8 n, u8 *out)
{
    u8 i = 0, o = 0;
    while (i < n) {
        u8 run = 1;
        /* The sum i + run is an int, so the bound test cannot wrap at 256. */
        while (i + run < n && in[i + run] == in[i] && run < 127)
            run++;
        out[o++] = run;
        out[o++] = in[i];
        i = (u8)(i + run);
    }
    return o;
}

static u8 decode(const u8 *in, u8 n, u8 *out)
{
    u8 i, o = 0;
    for (i = 0; i < n; i += 2) {
        u8 run = in[i];
        while (run--)
            out[o++] = in[i + 1];
    }
    return o;
}

u8 source[64], packed[130], unpacked[64];

int main(void)
{
    u8 i, n, m;
    for (i = 0; i < 64; i++)
        source[i] = (u8)((i / 5) * 3 % 7);
    n = encode(source, 64, packed);
    fold(n);
    for (i = 0; i < n; i++)
        fold(packed[i]);
    m = decode(packed, n, unpacked);
    fold(m);
    for (i = 0; i < m; i++)
        fold(unpacked[i] == source[i]);
    return corpus_result();
}
