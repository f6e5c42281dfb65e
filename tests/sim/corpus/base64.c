/* Base64 encoding and decoding of a buffer, checked by a round trip. */
#include "corpus.h"

/* Encodes prefixes of a byte pattern as text, decodes them again and folds the text, both lengths
   and a per-byte comparison. encode and decode share the alphabet order, which value_of inverts. */
static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* Returns the length without the terminating zero. out needs four characters per started group of
   three bytes plus one: 20 bytes take 29. */
static u16 encode(const u8 *in, u16 n, char *out)
{
    u16 i, o = 0;
    for (i = 0; i + 2 < n; i += 3) {
        /* Bytes 7, 60, 113 give 0x073C71, which splits into 1, 51, 49, 49, or "Bzxx". */
        u32 v = (u32)in[i] << 16 | (u16)(in[i + 1] << 8) | in[i + 2];
        out[o++] = alphabet[(u8)(v >> 18) & 63];
        out[o++] = alphabet[(u8)(v >> 12) & 63];
        out[o++] = alphabet[(u8)(v >> 6) & 63];
        out[o++] = alphabet[(u8)v & 63];
    }
    /* One leftover byte ends in two '=' signs, two leftover bytes in one. */
    if (i < n) {
        u8 a = in[i], b = (u8)(i + 1 < n ? in[i + 1] : 0);
        out[o++] = alphabet[a >> 2];
        out[o++] = alphabet[((a & 3) << 4) | (b >> 4)];
        out[o++] = i + 1 < n ? alphabet[(b & 15) << 2] : '=';
        out[o++] = '=';
    }
    out[o] = 0;
    return o;
}

/* Anything unrecognised maps to 63 like '/', so decode must test for '=' first. */
static u8 value_of(char c)
{
    if (c >= 'A' && c <= 'Z') return (u8)(c - 'A');
    if (c >= 'a' && c <= 'z') return (u8)(c - 'a' + 26);
    if (c >= '0' && c <= '9') return (u8)(c - '0' + 52);
    return c == '+' ? 62 : 63;
}

static u16 decode(const char *in, u8 *out)
{
    u16 o = 0;
    while (in[0] && in[1]) {
        u8 a = value_of(in[0]), b = value_of(in[1]);
        out[o++] = (u8)(a << 2 | b >> 4);
        if (in[2] == '=')
            break;
        out[o++] = (u8)(b << 4 | value_of(in[2]) >> 2);
        if (in[3] == '=')
            break;
        out[o++] = (u8)(value_of(in[2]) << 6 | value_of(in[3]));
        in += 4;
    }
    return o;
}

u8 raw[20], back[20];
char text[32];

int main(void)
{
    u8 n, i;
    for (i = 0; i < 20; i++)
        raw[i] = (u8)(i * 53 + 7);
    /* Lengths 17 to 20 reach all three remainders modulo 3. */
    for (n = 17; n <= 20; n++) {
        u16 len = encode(raw, n, text);
        u16 got;
        fold(len);
        for (i = 0; i < len; i++)
            fold((u8)text[i]);
        got = decode(text, back);
        fold(got);
        for (i = 0; i < got; i++)
            fold(back[i] == raw[i]);
    }
    return corpus_result();
}
