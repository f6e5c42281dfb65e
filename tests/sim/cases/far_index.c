/* Far pointers indexed by small unsigned values (an unsigned char, an
   unsigned int, a constant): reads and writes of every width through
   p[i], p[i].m, *(p + i) and *(i + p), compound assignments, increments
   and a far pointer read through a far pointer, for the edge values of
   the index. The pointers come as arguments, from far pointers in memory
   and from sums; every write is read back through the array itself. */
#include "corpus.h"

struct rec {
    u8 tag;
    s16 w;
    u32 l;
    FAR u8 *p;
    float f;
};

#define WIDE 130

FAR u8 fb[300];
FAR s8 fs[256];
FAR u16 fw[300];
FAR s32 fl[WIDE];
FAR float ff[WIDE];
FAR u8 *FAR fpp[WIDE];
FAR struct rec recs[WIDE];

FAR u8 *gb = fb;
FAR u16 *gw = fw;
FAR struct rec *grec = recs;
FAR u8 *FAR *gpp = fpp;
u8 gi;
u16 gu;

static const u8 byte_index[] = {0, 1, 0x7F, 0x80, 0xFF};
static const u8 wide_index[] = {0, 1, 0x7F, 0x80, WIDE - 1};
static const u16 word_index[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x12B};

static u8 get_b(FAR u8 *p, u8 i) { return p[i]; }
static s8 get_s(FAR s8 *p, u8 i) { return *(p + i); }
static u16 get_w(FAR u16 *p, u8 i) { return *(i + p); }
static s32 get_l(FAR s32 *p, u8 i) { return p[i]; }
static float get_f(FAR float *p, u8 i) { return p[i]; }
static FAR u8 *get_p(FAR u8 *FAR *p, u8 i) { return p[i]; }
static u8 get_bu(FAR u8 *p, u16 i) { return p[i]; }
static u16 get_wu(FAR u16 *p, u16 i) { return p[i]; }

static void put_b(FAR u8 *p, u8 i, u8 v) { p[i] = v; }
static void put_s(FAR s8 *p, u8 i, s8 v) { *(i + p) = v; }
static void put_w(FAR u16 *p, u8 i, u16 v) { *(p + i) = v; }
static void put_l(FAR s32 *p, u8 i, s32 v) { p[i] = v; }
static void put_f(FAR float *p, u8 i, float v) { p[i] = v; }
static void put_p(FAR u8 *FAR *p, u8 i, FAR u8 *v) { p[i] = v; }
static void put_bu(FAR u8 *p, u16 i, u8 v) { p[i] = v; }
static void put_wu(FAR u16 *p, u16 i, u16 v) { p[i] = v; }

/* Compound assignments and increments in place. */
static void update_b(FAR u8 *p, u8 i, u8 v)
{
    p[i] += v;
    p[i] ^= 0x5A;
    p[i]++;
    ++p[i];
    p[i] -= 3;
}

static u16 update_w(FAR u16 *p, u8 i, u16 v)
{
    u16 old;
    p[i] += v;
    p[i] <<= 1;
    old = p[i]++;
    p[i] |= 0x8001;
    return (u16)(old + p[i]--);
}

static s32 update_l(FAR s32 *p, u8 i, s32 v)
{
    p[i] += v;
    p[i]++;
    return p[i];
}

/* Structure members through a far pointer and an index. */
static void put_rec(FAR struct rec *p, u8 i, u8 k)
{
    p[i].tag = (u8)(k * 3 + 1);
    p[i].w = (s16)(k * -257);
    p[i].l = (u32)k * 0x01010101UL;
    p[i].p = fb + k;
    p[i].f = (float)k * 0.5f;
}

static u32 get_rec(FAR struct rec *p, u8 i)
{
    s32 t;
    u32 s = p[i].tag;
    s = s * 31 + (u16)p[i].w;
    s = s * 31 + p[i].l;
    s = s * 31 + *p[i].p;
    t = (s32)(p[i].f * 4.0f);
    s = s * 31 + (u32)t;
    p[i].tag += 2;
    p[i].w -= 100;
    return s + p[i].tag + (u16)p[i].w;
}

/* The same forms on the far pointers kept in memory and the index in a
   global: the pointer is loaded first, the index second. */
static void through_globals(void)
{
    u8 n;
    for (n = 0; n < 5; n++) {
        gi = byte_index[n];
        gb[gi] = (u8)(gi ^ 0xC3);
        fold(gb[gi]);
        fold(fb[gi]);
        gw[gi] = (u16)(gi * 517u);
        fold(gw[gi]);
        gw[gi] += gb[gi];
        fold(fw[gi]);
        fold(*(gi + gb) + gb[gi + 1u]);
    }
    for (n = 0; n < 5; n++) {
        gi = wide_index[n];
        grec[gi].tag = gi;
        grec[gi].w = (s16)(gi - 64);
        fold(recs[gi].tag + (u16)recs[gi].w);
        fold(grec[gi].tag);
        gpp[gi] = gb + gi;
        fold(*gpp[gi]);
        fold((u16)(gpp[gi] - fb));
    }
    for (n = 0; n < 7; n++) {
        gu = word_index[n];
        gb[gu] = (u8)(gu >> 1);
        fold(fb[gu]);
        gw[gu] = (u16)(gu * 3u + 7u);
        fold(gw[gu]);
        fold(gb[gu] + gw[gu]);
    }
}

static u8 twice(u8 v) { return (u8)(v * 2 + 1); }

/* Two indexed far pointers at once (X with c_x and Y with c_y), calls
   while one waits on the stack, and values that need every register. */
static void pressure(FAR u8 *p, FAR u8 *q, u8 i, u8 j)
{
    p[i] = q[j];
    fold(fb[i]);
    p[i] = twice(q[j]);
    fold(fb[i]);
    p[i] += twice(j);
    fold(fb[i]);
    q[j] ^= twice(p[i]);
    fold(fb[j + 1]);
    p[i] += (u8)(q[j] * p[j]);
    fold(fb[i]);
    fw[i] = (u16)(p[i] * q[j]) + gw[j];
    fold(fw[i]);
    fl[i & 0x7F] = fl[j & 0x7F] + (s32)p[i] * q[j];
    fold((u32)fl[i & 0x7F]);
    recs[i & 0x7F] = grec[j & 0x7F];
    fold(recs[i & 0x7F].l + recs[i & 0x7F].tag);
    fold(p[i] + q[j] + gb[i ^ j] + p[twice(j)]);
}

/* Constant indexes: the constant is the index. */
static void constant_indexes(FAR u8 *p, FAR u16 *q)
{
    p[0] = 11;
    p[1] = 22;
    p[0x80] = 33;
    p[0xFF] = 44;
    p[0x12B] = 55;
    q[3] = 0x1234;
    q[0x100] = 0xFEDC;
    fold(p[0] + p[1] + p[0x80] + p[0xFF] + p[0x12B]);
    fold(q[3] + fb[0x12B]);
    fold(q[0x100] ^ fw[3]);
}

int main(void)
{
    u16 k;
    u8 n;
    s32 t;
    for (k = 0; k < 300; k++) {
        fb[k] = (u8)(k * 7 + 3);
        fw[k] = (u16)(k * 0x0301u + 5u);
    }
    for (k = 0; k < 256; k++)
        fs[k] = (s8)(k * 5 - 100);
    for (k = 0; k < WIDE; k++) {
        fl[k] = (s32)k * -0x01234567L;
        ff[k] = (float)k * 1.25f - 7.0f;
        fpp[k] = fb + 2 * k;
    }
    for (n = 0; n < 5; n++) {
        u8 i = byte_index[n];
        fold(get_b(fb, i));
        fold((u8)get_s(fs, i));
        fold(get_w(fw, i));
        put_b(fb, i, (u8)(i + 0x11));
        put_s(fs, i, (s8)(0x40 - i));
        put_w(fw, i, (u16)(0xA000u + i * 3u));
        fold(fb[i]);
        fold((u8)fs[i]);
        fold(fw[i]);
        update_b(fb, i, (u8)(i * 2 + 1));
        fold(fb[i]);
        fold(update_w(fw, i, 0x7FF0u));
        fold(fw[i]);
    }
    for (n = 0; n < 5; n++) {
        u8 i = wide_index[n];
        fold((u32)get_l(fl, i));
        t = (s32)(get_f(ff, i) * 8.0f + 1000.0f);
        fold((u32)t);
        fold((u16)(get_p(fpp, i) - fb));
        fold(*get_p(fpp, i));
        put_l(fl, i, (s32)0x80000001L + i);
        put_f(ff, i, 0.25f - (float)i);
        put_p(fpp, i, fb + 299 - i);
        fold((u32)fl[i]);
        t = (s32)(ff[i] * -4.0f);
        fold((u32)t);
        fold((u16)(fpp[i] - fb));
        fold((u32)update_l(fl, i, (s32)0x7FFFFFFFL));
        fold((u32)fl[i]);
        put_rec(recs, i, (u8)(i + 5));
        fold(get_rec(recs, i));
        fold(recs[i].tag + (u16)recs[i].w);
    }
    for (n = 0; n < 7; n++) {
        u16 i = word_index[n];
        fold(get_bu(fb, i));
        fold(get_wu(fw, i));
        put_bu(fb, i, (u8)(0xEE - i));
        put_wu(fw, i, (u16)(i ^ 0x5555u));
        fold(fb[i]);
        fold(fw[i]);
    }
    through_globals();
    for (n = 0; n < 5; n++) {
        pressure(fb, fb + 1, byte_index[n], byte_index[4 - n]);
        pressure(fb + 7, fb, byte_index[n], (u8)(byte_index[n] + 3));
    }
    constant_indexes(fb, fw);
    return corpus_result();
}
