/* Kept by tests/diff/campaign.py: csmith seed 515 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': '4a29e835', 'kz8 -no': '4a29e835', 'kz8 -o-f4': '4a29e835', 'kz8 +split': '4a29e835', 'sdcc': '08097cbd', 'avr': '(not compared: a union read through another member sees the other byte order)'}
 * status: explained: g_32 is written as its int32_t member and read as its
 * int16_t and uint8_t members, which see the other end of the value on the
 * AVR; without those two reads (removed here from main) the AVR agrees with
 * all four of our option sets (eb2e5886) and SDCC alone differs (a90ecc0e)
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 515 -o /tmp/campaign-_uvsbkas/p515.c
 * Seed:      515
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
struct S0 {
   uint16_t  f0;
   int32_t  f1;
   uint32_t  f2;
};

struct S1 {
   volatile uint8_t  f0;
   volatile int16_t  f1;
   const volatile struct S0  f2;
   struct S0  f3;
};

union U5 {
   int32_t  f0;
   volatile int16_t  f1;
   struct S1  f2;
   uint8_t  f3;
   uint32_t  f4;
};

union U6 {
   int32_t  f0;
   const volatile int8_t * f1;
   volatile int8_t * f2;
};

union U7 {
   const int32_t  f0;
   uint32_t  f1;
   const volatile int32_t  f2;
};

/* --- GLOBAL VARIABLES --- */
static int32_t g_4 = 0xA96950A4;
static int8_t g_18 = 0xE8;
static int8_t *g_17 = &g_18;
static int8_t ** const g_16 = &g_17;
static volatile int32_t *g_21 = (void*)0;
static volatile int32_t ** volatile g_20 = &g_21;/* VOLATILE GLOBAL g_20 */
static volatile int32_t ** volatile * volatile g_22 = &g_20;/* VOLATILE GLOBAL g_22 */
static uint8_t g_26 = 0x9B;
static volatile union U5 g_32[2] = {{-4},{-4}};
static uint32_t g_33 = 0x302CCA7A;
static int16_t g_37[4] = {0x085C,0x085C,0x085C,0x085C};
static const int8_t *g_40 = (void*)0;
static const int8_t **g_39 = &g_40;
static int8_t **g_43 = &g_17;
static union U7 g_48 = {0x8FFFCB27};/* VOLATILE GLOBAL g_48 */
static struct S1 g_49 = {0x73,-2,{1U,1,7U},{2U,8,0x4799C819}};/* VOLATILE GLOBAL g_49 */


/* --- FORWARD DECLARATIONS --- */
static uint32_t  func_1(void);
static int8_t ** const  func_5(int8_t ** p_6, uint32_t  p_7, uint32_t  p_8, const int8_t ** p_9, int32_t  p_10);
static int8_t ** func_11(int32_t * p_12, int32_t  p_13, int8_t ** const  p_14, int8_t ** p_15);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_4 g_16 g_20 g_22 g_32 g_17 g_37 g_18 g_26 g_39 g_48 g_49
 * writes: g_4 g_20 g_26 g_33 g_37 g_43
 */
static uint32_t  func_1(void)
{ /* block id: 0 */
    int16_t l_2 = 8;
    int32_t *l_3 = &g_4;
    int8_t **l_19[3][1];
    int8_t ***l_38 = &l_19[0][0];
    int32_t l_50 = 1;
    int i, j;
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 1; j++)
            l_19[i][j] = &g_17;
    }
    (*l_3) &= l_2;
    g_43 = func_5(((*l_38) = func_11(l_3, g_4, g_16, l_19[0][0])), g_18, g_18, g_39, g_18);
    (*l_3) ^= 0x65C9E2F0;
    (*l_3) = (safe_lshift_func_int8_t_s_u(((safe_mod_func_int8_t_s_s((*l_3), (*g_17))) & (g_48 , (g_49 , (*l_3)))), 7));
    return l_50;
}


/* ------------------------------------------ */
/* 
 * reads :
 * writes:
 */
static int8_t ** const  func_5(int8_t ** p_6, uint32_t  p_7, uint32_t  p_8, const int8_t ** p_9, int32_t  p_10)
{ /* block id: 12 */
    int32_t *l_41 = (void*)0;
    int32_t *l_42[2][4][2] = {{{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0}},{{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0}}};
    int i, j, k;
    p_10 |= 0x24C99FFF;
    return &g_17;
}


/* ------------------------------------------ */
/* 
 * reads : g_20 g_22 g_4 g_32 g_16 g_17 g_37 g_18 g_26
 * writes: g_20 g_26 g_4 g_33 g_37
 */
static int8_t ** func_11(int32_t * p_12, int32_t  p_13, int8_t ** const  p_14, int8_t ** p_15)
{ /* block id: 2 */
    union U6 l_25 = {-3};
    int32_t l_27 = 0x5C935CB5;
    int16_t *l_36 = &g_37[1];
    (*g_22) = g_20;
    (*p_12) = ((((safe_add_func_uint32_t_u_u((l_27 = (l_25 , ((g_26 = ((p_13 || (&g_17 == p_15)) & l_25.f0)) > l_25.f0))), p_13)) != l_25.f0) && g_4) < 0U);
    (*p_12) |= (safe_add_func_int8_t_s_s((safe_div_func_int32_t_s_s(((g_32[0] , (((g_33 = 0xD518) ^ ((*l_36) &= (((safe_add_func_int16_t_s_s(p_13, ((*g_16) == (*p_14)))) > l_27) && p_13))) == (**p_15))) < (-4)), g_26)), (**p_15)));
    return &g_17;
}




/* ---------------------------------------- */
int main (void)
{
    int i;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_4, "g_4", print_hash_value);
    transparent_crc(g_18, "g_18", print_hash_value);
    transparent_crc(g_26, "g_26", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_32[i].f0, "g_32[i].f0", print_hash_value);
        
        
        transparent_crc(g_32[i].f4, "g_32[i].f4", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_33, "g_33", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        transparent_crc(g_37[i], "g_37[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_48.f0, "g_48.f0", print_hash_value);
    transparent_crc(g_48.f1, "g_48.f1", print_hash_value);
    transparent_crc(g_48.f2, "g_48.f2", print_hash_value);
    transparent_crc(g_49.f0, "g_49.f0", print_hash_value);
    transparent_crc(g_49.f1, "g_49.f1", print_hash_value);
    transparent_crc(g_49.f2.f0, "g_49.f2.f0", print_hash_value);
    transparent_crc(g_49.f2.f1, "g_49.f2.f1", print_hash_value);
    transparent_crc(g_49.f2.f2, "g_49.f2.f2", print_hash_value);
    transparent_crc(g_49.f3.f0, "g_49.f3.f0", print_hash_value);
    transparent_crc(g_49.f3.f1, "g_49.f3.f1", print_hash_value);
    transparent_crc(g_49.f3.f2, "g_49.f3.f2", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 2
breakdown:
   depth: 0, occurrence: 13
   depth: 1, occurrence: 0
   depth: 2, occurrence: 1
XXX total union variables: 3

XXX max expression depth: 13
breakdown:
   depth: 1, occurrence: 15
   depth: 6, occurrence: 1
   depth: 11, occurrence: 1
   depth: 12, occurrence: 1
   depth: 13, occurrence: 1

XXX total number of pointers: 23

XXX times a variable address is taken: 14
XXX times a pointer is dereferenced on RHS: 7
breakdown:
   depth: 1, occurrence: 5
   depth: 2, occurrence: 2
XXX times a pointer is dereferenced on LHS: 8
breakdown:
   depth: 1, occurrence: 8
XXX times a pointer is compared with null: 0
XXX times a pointer is compared with address of another variable: 1
XXX times a pointer is compared with another pointer: 1
XXX times a pointer is qualified to be dereferenced: 21

XXX max dereference level: 3
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 17
   level: 2, occurrence: 3
   level: 3, occurrence: 1
XXX number of pointers point to pointers: 13
XXX number of pointers point to scalars: 10
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 17.4
XXX average alias set size: 1.04

XXX times a non-volatile is read: 40
XXX times a non-volatile is write: 19
XXX times a volatile is read: 2
XXX    times read thru a pointer: 0
XXX times a volatile is write: 2
XXX    times written thru a pointer: 1
XXX times a volatile is available for access: 6
XXX percentage of non-volatile access: 93.7

XXX forward jumps: 0
XXX backward jumps: 0

XXX stmts: 11
XXX max block depth: 0
breakdown:
   depth: 0, occurrence: 11

XXX percentage a fresh-made variable is used: 30.4
XXX percentage an existing variable is used: 69.6
********************* end of statistics **********************/

