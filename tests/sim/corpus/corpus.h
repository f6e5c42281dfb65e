/* The execution corpus's common header. Every program is written so that
   the same source means the same thing for the target (16-bit int) and for
   the host (whose build gives the expected result): fixed-width types from
   here, results reduced to their type before they are used again, no
   compare of signed with unsigned values, floats only in single precision,
   and no long constant (L, UL: 64 bits on the host) in an expression
   whose width matters (cast it: (u32)0xFFFF).
   Each program folds its results into corpus_sum and returns a 16-bit digest
   of it; the runner compares both. */
#ifndef CORPUS_H
#define CORPUS_H

#ifdef CORPUS_HOST
#include <stdint.h>
typedef uint8_t u8;
typedef int8_t s8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
#define FAR
#define TINY
#define EEPROM
#elif defined(__SDCC)
/* The peer of the size and speed comparison: the same widths; its data
   spaces are all one. */
typedef unsigned char u8;
typedef signed char s8;
typedef unsigned int u16;
typedef int s16;
typedef unsigned long u32;
typedef long s32;
#define FAR
#define TINY
#define EEPROM
#else
typedef unsigned char u8;
typedef signed char s8;
typedef unsigned int u16;
typedef int s16;
typedef unsigned long u32;
typedef long s32;
#define FAR @far
#define TINY @tiny
#define EEPROM @eeprom
#endif

u32 corpus_sum;

static void fold(u32 value)
{
    corpus_sum = ((corpus_sum << 5) | (corpus_sum >> 27)) ^ value;
}

static int corpus_result(void)
{
    return (int)(u16)(corpus_sum ^ (corpus_sum >> 16));
}

#endif
