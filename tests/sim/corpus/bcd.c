/* Binary-coded decimal: conversion both ways, BCD addition, seven-segment
   codes of a clock display. */
#include "corpus.h"

/* Converts numbers to packed decimal and back, accumulates a two-digit decimal sum with carry, and
   steps a clock whose digits are looked up as display codes. */
static const u8 segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

/* Each decimal digit takes one nibble, lowest first, so 777 becomes 0x777. Values above 9999 need
   more than the four nibbles available; main stops at 9324. */
static u16 to_bcd(u16 v)
{
    u16 r = 0;
    u8 shift = 0;
    while (v) {
        r |= (u16)((v % 10) << shift);
        v /= 10;
        shift += 4;
    }
    return r;
}

static u16 from_bcd(u16 b)
{
    u16 r = 0, scale = 1;
    while (b) {
        r = (u16)(r + (b & 15) * scale);
        scale = (u16)(scale * 10);
        b >>= 4;
    }
    return r;
}

/* carry is both input and output, and both operands must hold decimal nibbles. 0x74 + 0x37 gives
   low 11, so 1 with a carry into high, which becomes 11: the result is 0x11 with carry 1. */
static u8 bcd_add(u8 a, u8 b, u8 *carry)
{
    u8 low = (u8)((a & 15) + (b & 15) + *carry);
    u8 high = (u8)((a >> 4) + (b >> 4));
    if (low > 9) {
        low -= 10;
        high++;
    }
    *carry = 0;
    if (high > 9) {
        high -= 10;
        *carry = 1;
    }
    return (u8)(high << 4 | low);
}

struct clock { u8 hours, minutes, seconds; };

static void tick(struct clock *c)
{
    if (++c->seconds == 60) {
        c->seconds = 0;
        if (++c->minutes == 60) {
            c->minutes = 0;
            if (++c->hours == 24)
                c->hours = 0;
        }
    }
}

int main(void)
{
    u16 i;
    u8 carry = 0, acc = 0;
    /* Ten seconds before 23:59:00, so the 70th tick rolls all three fields over to zero. */
    struct clock c = {23, 58, 50};
    for (i = 0; i < 10000; i += 777) {
        u16 b = to_bcd(i);
        fold(b);
        fold(from_bcd(b));
    }
    for (i = 0; i < 30; i++) {
        acc = bcd_add(acc, 0x37, &carry);
        fold((u16)(acc | carry << 8));
    }
    for (i = 0; i < 100; i++) {
        tick(&c);
        if (i % 9 == 0)
            fold((u32)segments[c.hours / 10] << 24 | (u32)segments[c.hours % 10] << 16 |
                 (u16)(segments[c.minutes / 10] << 8) | segments[c.seconds % 10]);
    }
    return corpus_result();
}
