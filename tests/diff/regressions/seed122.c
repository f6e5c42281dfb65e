/* Kept by tests/diff/campaign.py: csmith seed 122 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': '592745e4', 'kz8 -no': '592745e4', 'kz8 -o-f4': '592745e4', 'kz8 +split': '592745e4', 'sdcc': '524be52a', 'avr': '592745e4'}
 * status: explained: SDCC alone differs; the AVR, whose C is ours, agrees with all four of our option sets
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 122 -o /tmp/campaign-m0_g7aar/p122.c
 * Seed:      122
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
/* --- GLOBAL VARIABLES --- */
static volatile uint16_t g_4 = 0xB674;/* VOLATILE GLOBAL g_4 */
static int16_t g_5[1][3][4] = {{{0x3843,(-4),1,1},{0xA29C,0xA29C,0x3843,1},{0xB6B9,(-4),0xB6B9,0x3843}}};
static uint16_t g_7 = 0xFA42;
static uint16_t g_20[1][2] = {{0x0EA0,0x0EA0}};
static uint16_t *g_19 = &g_20[0][1];
static int32_t g_23 = (-1);
static int32_t g_27 = 1;
static int16_t g_34 = 0x7F03;
static volatile int32_t * volatile g_48 = (void*)0;/* VOLATILE GLOBAL g_48 */
static volatile int32_t g_50 = 0x7D63F7CE;/* VOLATILE GLOBAL g_50 */
static volatile int32_t *g_49 = &g_50;
static volatile int32_t * volatile *g_47[3][3][3] = {{{&g_49,&g_49,&g_48},{&g_49,&g_49,&g_49},{&g_49,&g_48,&g_48}},{{(void*)0,&g_49,(void*)0},{&g_49,&g_49,&g_48},{&g_49,&g_49,&g_49}},{{&g_49,&g_48,&g_48},{(void*)0,&g_49,(void*)0},{&g_49,&g_49,&g_48}}};
static uint32_t g_68 = 0xC89503A5;
static const int32_t *g_70 = &g_23;
static const int32_t ** volatile g_69 = &g_70;/* VOLATILE GLOBAL g_69 */


/* --- FORWARD DECLARATIONS --- */
static int16_t  func_1(void);
static int8_t  func_9(uint16_t * p_10, uint32_t  p_11, int16_t  p_12, uint16_t * p_13);
static int8_t  func_14(const uint16_t  p_15, uint8_t  p_16, uint16_t * p_17);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_4 g_5 g_19 g_23 g_27 g_20 g_34 g_47 g_49 g_69
 * writes: g_7 g_23 g_27 g_68 g_50 g_70
 */
static int16_t  func_1(void)
{ /* block id: 0 */
    uint16_t *l_6 = &g_7;
    const int32_t l_18 = 0x652065C8;
    uint32_t l_33 = 0x8C5540FF;
    uint32_t *l_67 = &g_68;
    const int32_t **l_71 = (void*)0;
    const int32_t **l_72 = &g_70;
    (*g_49) = (((*l_6) = (safe_div_func_uint32_t_u_u((g_4 == 0x69F7FD1E), g_5[0][1][2]))) >= ((~(((((((*l_67) = ((func_9(((func_14(l_18, l_18, g_19) , g_5[0][1][2]) , (void*)0), l_33, g_34, l_6) , 0xE0) , l_18)) , (void*)0) != &g_20[0][0]) , l_33) , l_6) == &g_20[0][1])) > l_18));
    (*g_69) = &l_18;
    (*l_72) = &l_18;
    return g_20[0][1];
}


/* ------------------------------------------ */
/* 
 * reads : g_23 g_20 g_5 g_27 g_47
 * writes: g_23 g_27
 */
static int8_t  func_9(uint16_t * p_10, uint32_t  p_11, int16_t  p_12, uint16_t * p_13)
{ /* block id: 21 */
    int32_t *l_39 = &g_23;
    int32_t **l_38 = &l_39;
    int32_t l_64 = 0xFC401265;
    int32_t l_66 = 0x4CED0F2F;
    for (p_11 = 0; (p_11 > 35); p_11 = safe_add_func_int32_t_s_s(p_11, 1))
    { /* block id: 24 */
        uint16_t l_37 = 0x88CD;
        int32_t *l_65[3];
        int i;
        for (i = 0; i < 3; i++)
            l_65[i] = &g_27;
        if ((l_37 == (l_38 == (void*)0)))
        { /* block id: 25 */
            for (g_23 = 0; (g_23 <= 0); g_23 += 1)
            { /* block id: 28 */
                int i, j;
                if (g_20[g_23][(g_23 + 1)])
                    break;
            }
            return g_5[0][1][2];
        }
        else
        { /* block id: 32 */
            int32_t *l_42 = &g_27;
            int8_t l_46 = 1;
            if (p_12)
            { /* block id: 33 */
                l_46 ^= (((safe_add_func_int16_t_s_s((l_42 != (void*)0), (~(safe_add_func_uint16_t_u_u((((*l_38) = (void*)0) != &g_23), (*l_42)))))) || g_20[0][1]) && l_37);
            }
            else
            { /* block id: 36 */
                return p_11;
            }
            (*l_42) = ((((((void*)0 != g_47[0][1][2]) >= (((safe_unary_minus_func_int16_t_s(((0x0A || (safe_sub_func_int16_t_s_s(0x593B, l_37))) & p_12))) | p_11) , p_11)) == 65535U) ^ p_11) && p_11);
        }
        g_23 &= (l_66 = (((p_12 >= (safe_mod_func_uint16_t_u_u((((safe_add_func_int32_t_s_s(((safe_rshift_func_int16_t_s_s((safe_sub_func_int16_t_s_s(l_37, (0x57B7 || (safe_sub_func_int32_t_s_s((l_64 = 2), 8U))))), 13)) , 0x59719BD9), l_37)) , p_12) & 1U), p_12))) == p_12) & 0xAA0E));
    }
    return p_12;
}


/* ------------------------------------------ */
/* 
 * reads : g_23 g_27 g_20
 * writes: g_23 g_27
 */
static int8_t  func_14(const uint16_t  p_15, uint8_t  p_16, uint16_t * p_17)
{ /* block id: 2 */
    uint32_t l_32 = 0xAAD90151;
    for (p_16 = 21; (p_16 < 50); p_16++)
    { /* block id: 5 */
        int32_t *l_28 = &g_23;
        for (g_23 = 12; (g_23 >= 16); g_23 = safe_add_func_int32_t_s_s(g_23, 1))
        { /* block id: 8 */
            int32_t *l_26 = &g_27;
            int32_t **l_29 = &l_28;
            (*l_26) &= p_15;
            (*l_29) = l_28;
        }
        if (g_20[0][1])
            continue;
        if ((*l_28))
            continue;
    }
    for (g_23 = (-27); (g_23 < 18); g_23++)
    { /* block id: 17 */
        return g_27;
    }
    return l_32;
}




/* ---------------------------------------- */
int main (void)
{
    int i, j, k;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_4, "g_4", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 3; j++)
        {
            for (k = 0; k < 4; k++)
            {
                transparent_crc(g_5[i][j][k], "g_5[i][j][k]", print_hash_value);
                if (print_hash_value) printf("index = [%d][%d][%d]\n", i, j, k);

            }
        }
    }
    transparent_crc(g_7, "g_7", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 2; j++)
        {
            transparent_crc(g_20[i][j], "g_20[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_23, "g_23", print_hash_value);
    transparent_crc(g_27, "g_27", print_hash_value);
    transparent_crc(g_34, "g_34", print_hash_value);
    transparent_crc(g_50, "g_50", print_hash_value);
    transparent_crc(g_68, "g_68", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 0
breakdown:
   depth: 0, occurrence: 15
XXX total union variables: 0

XXX max expression depth: 23
breakdown:
   depth: 1, occurrence: 22
   depth: 2, occurrence: 5
   depth: 3, occurrence: 1
   depth: 8, occurrence: 1
   depth: 11, occurrence: 1
   depth: 15, occurrence: 1
   depth: 23, occurrence: 1

XXX total number of pointers: 20

XXX times a variable address is taken: 26
XXX times a pointer is dereferenced on RHS: 2
breakdown:
   depth: 1, occurrence: 2
XXX times a pointer is dereferenced on LHS: 9
breakdown:
   depth: 1, occurrence: 9
XXX times a pointer is compared with null: 3
XXX times a pointer is compared with address of another variable: 0
XXX times a pointer is compared with another pointer: 0
XXX times a pointer is qualified to be dereferenced: 38

XXX max dereference level: 2
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 18
   level: 2, occurrence: 3
XXX number of pointers point to pointers: 6
XXX number of pointers point to scalars: 14
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 25
XXX average alias set size: 1.25

XXX times a non-volatile is read: 51
XXX times a non-volatile is write: 25
XXX times a volatile is read: 1
XXX    times read thru a pointer: 0
XXX times a volatile is write: 2
XXX    times written thru a pointer: 1
XXX times a volatile is available for access: 1
XXX percentage of non-volatile access: 96.2

XXX forward jumps: 0
XXX backward jumps: 0

XXX stmts: 24
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 9
   depth: 1, occurrence: 6
   depth: 2, occurrence: 6
   depth: 3, occurrence: 3

XXX percentage a fresh-made variable is used: 25.4
XXX percentage an existing variable is used: 74.6
********************* end of statistics **********************/

