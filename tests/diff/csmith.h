/* What the random programs of the differential tests include: fixed-width
   types, the checksum, and the "safe" arithmetic they call, for a target
   whose int is 16 bits and whose long is 32. The programs print nothing:
   the checksum is left in kz_checksum and kz_done is called, where the
   runners read it. Each safe operation returns its first operand where C
   leaves the result undefined (overflow, division by 0, shift counts out of
   range), so every compiler must compute the same value. */
#ifndef KZ_CSMITH_H
#define KZ_CSMITH_H

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef int int16_t;
typedef unsigned int uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;

#define INT8_MIN (-128)
#define INT8_MAX 127
#define UINT8_MAX 255
#define INT16_MIN (-32767 - 1)
#define INT16_MAX 32767
#define UINT16_MAX 65535U
#define INT32_MIN (-2147483647L - 1)
#define INT32_MAX 2147483647L
#define UINT32_MAX 4294967295UL

#define NULL ((void *)0)

/* No output: the flag that asks for the hash of each value is always 0. */
static int printf(const char *format, ...) { (void)format; return 0; }

volatile uint32_t kz_checksum;
static uint32_t crc32_tab[256];
static uint32_t crc32_context = 0xFFFFFFFFUL;

/* The end of the run: a function of its own, so a runner can stop there.
   On the AVR, whose simulator shows only what goes out of the serial port,
   the checksum is written there in hexadecimal after "KZ". */
#ifdef __AVR__
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>
static void kz_put(char c)
{
    while (!(UCSR0A & (1 << UDRE0)))
        ;
    UDR0 = c;
}
void kz_done(void)
{
    int shift;
    UCSR0B = 1 << TXEN0;
    kz_put('K');
    kz_put('Z');
    for (shift = 28; shift >= 0; shift -= 4)
        kz_put("0123456789ABCDEF"[(kz_checksum >> shift) & 15]);
    kz_put('\n');
    cli();
    sleep_cpu();
}
#else
void kz_done(void) { }
#endif

static void platform_main_begin(void) { }

static void platform_main_end(uint32_t crc, int flag)
{
    (void)flag;
    kz_checksum = crc;
    kz_done();
}

static void crc32_gentab(void)
{
    uint32_t crc;
    int i, j;
    for (i = 0; i < 256; i++) {
        crc = i;
        for (j = 8; j > 0; j--)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320UL : crc >> 1;
        crc32_tab[i] = crc;
    }
}

static void crc32_byte(uint8_t b)
{
    crc32_context = ((crc32_context >> 8) & 0x00FFFFFFUL) ^ crc32_tab[(crc32_context ^ b) & 0xFF];
}

static void crc32_8bytes(uint32_t val)
{
    /* The programs' values are at most 32 bits: the upper four bytes are 0. */
    crc32_byte((uint8_t)(val & 0xFF));
    crc32_byte((uint8_t)((val >> 8) & 0xFF));
    crc32_byte((uint8_t)((val >> 16) & 0xFF));
    crc32_byte((uint8_t)((val >> 24) & 0xFF));
    crc32_byte(0);
    crc32_byte(0);
    crc32_byte(0);
    crc32_byte(0);
}

static void transparent_crc(uint32_t val, char *vname, int flag)
{
    (void)vname;
    (void)flag;
    crc32_8bytes(val);
}

static void transparent_crc_bytes(char *ptr, int nbytes, char *vname, int flag)
{
    int i;
    (void)vname;
    (void)flag;
    for (i = 0; i < nbytes; i++)
        crc32_byte((uint8_t)ptr[i]);
}

/* Signed operations, one set per width: T the type, N its name, W its bits. */
#define KZ_SIGNED(T, N, MIN, MAX, W)                                                        \
static T safe_unary_minus_func_##N##_s(T a) { return a == MIN ? a : (T)-a; }                \
static T safe_add_func_##N##_s_s(T a, T b)                                                  \
{ return ((a > 0 && b > 0 && a > MAX - b) || (a < 0 && b < 0 && a < MIN - b)) ? a : (T)(a + b); } \
static T safe_sub_func_##N##_s_s(T a, T b)                                                  \
{ return ((b < 0 && a > MAX + b) || (b > 0 && a < MIN + b)) ? a : (T)(a - b); }            \
static T safe_mul_func_##N##_s_s(T a, T b)                                                  \
{                                                                                           \
    if (a > 0) {                                                                            \
        if (b > 0 ? a > MAX / b : b < MIN / a) return a;                                    \
    } else if (a < 0) {                                                                     \
        if (b > 0 ? a < MIN / b : (b < 0 && a < MAX / b)) return a;                        \
    }                                                                                       \
    return (T)(a * b);                                                                      \
}                                                                                           \
static T safe_div_func_##N##_s_s(T a, T b) { return (b == 0 || (a == MIN && b == -1)) ? a : (T)(a / b); } \
static T safe_mod_func_##N##_s_s(T a, T b) { return (b == 0 || (a == MIN && b == -1)) ? a : (T)(a % b); } \
static T safe_lshift_func_##N##_s_s(T a, int b)                                             \
{ return (a < 0 || b < 0 || b >= W || a > (MAX >> b)) ? a : (T)(a << b); }                  \
static T safe_lshift_func_##N##_s_u(T a, unsigned int b)                                    \
{ return (a < 0 || b >= W || a > (MAX >> b)) ? a : (T)(a << b); }                           \
static T safe_rshift_func_##N##_s_s(T a, int b) { return (a < 0 || b < 0 || b >= W) ? a : (T)(a >> b); } \
static T safe_rshift_func_##N##_s_u(T a, unsigned int b) { return (a < 0 || b >= W) ? a : (T)(a >> b); }

/* Unsigned operations wrap; division by 0 and shifts out of range give a. */
#define KZ_UNSIGNED(T, N, MAX, W)                                                           \
static T safe_unary_minus_func_##N##_u(T a) { return (T)-a; }                               \
static T safe_add_func_##N##_u_u(T a, T b) { return (T)(a + b); }                           \
static T safe_sub_func_##N##_u_u(T a, T b) { return (T)(a - b); }                           \
static T safe_mul_func_##N##_u_u(T a, T b) { return (T)((uint32_t)a * b); }                 \
static T safe_div_func_##N##_u_u(T a, T b) { return b == 0 ? a : (T)(a / b); }              \
static T safe_mod_func_##N##_u_u(T a, T b) { return b == 0 ? a : (T)(a % b); }              \
static T safe_lshift_func_##N##_u_s(T a, int b) { return (b < 0 || b >= W || a > (MAX >> b)) ? a : (T)(a << b); } \
static T safe_lshift_func_##N##_u_u(T a, unsigned int b) { return (b >= W || a > (MAX >> b)) ? a : (T)(a << b); } \
static T safe_rshift_func_##N##_u_s(T a, int b) { return (b < 0 || b >= W) ? a : (T)(a >> b); } \
static T safe_rshift_func_##N##_u_u(T a, unsigned int b) { return b >= W ? a : (T)(a >> b); }

KZ_SIGNED(int8_t, int8_t, INT8_MIN, INT8_MAX, 8)
KZ_SIGNED(int16_t, int16_t, INT16_MIN, INT16_MAX, 16)
KZ_SIGNED(int32_t, int32_t, INT32_MIN, INT32_MAX, 32)
KZ_UNSIGNED(uint8_t, uint8_t, UINT8_MAX, 8)
KZ_UNSIGNED(uint16_t, uint16_t, UINT16_MAX, 16)
KZ_UNSIGNED(uint32_t, uint32_t, UINT32_MAX, 32)

#endif
