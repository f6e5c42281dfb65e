/* Kept by tests/diff/campaign.py: csmith seed 799 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: FAIL kz8 (default): #error cg8 /tmp/campaign-011mumdw/p799.c:152	func_24() PANIC! ARG
 * status: mended: a one- or two-byte structure result stored through an
 * address computed after the call (here a pointer kept in the frame) found
 * no location for the store; the AVR agrees with all four of our option sets
 * (7ad44c6d); SDCC cannot pass a structure argument
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 799 -o /tmp/campaign-011mumdw/p799.c
 * Seed:      799
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
struct S0 {
   uint8_t  f0;
};

/* --- GLOBAL VARIABLES --- */
static volatile int32_t g_2 = 0x5DCEC3D7;/* VOLATILE GLOBAL g_2 */
static int32_t g_3[1] = {0x0C4D8E5C};
static int32_t g_7 = 0x7A3A11C1;
static uint32_t g_46 = 8U;
static int8_t g_47 = 0;
static struct S0 g_48 = {0x9A};
static int32_t *g_51[4] = {&g_3[0],&g_3[0],&g_3[0],&g_3[0]};
static int32_t *g_53 = &g_3[0];
static int32_t ** volatile g_52 = &g_53;/* VOLATILE GLOBAL g_52 */
static uint32_t g_63 = 0x96781927;
static struct S0 g_66 = {0x18};
static int16_t g_77[2][2] = {{0xCBA9,0xCBA9},{0xCBA9,0xCBA9}};
static volatile int32_t g_102 = 0x1E2D6ACB;/* VOLATILE GLOBAL g_102 */
static volatile uint32_t g_112 = 0x960D8FF0;/* VOLATILE GLOBAL g_112 */
static struct S0 *g_120 = &g_66;
static int16_t g_134 = 1;


/* --- FORWARD DECLARATIONS --- */
static uint32_t  func_1(void);
static uint32_t  func_24(struct S0  p_25, uint32_t  p_26, int32_t  p_27, const int32_t * p_28);
static struct S0  func_29(uint32_t  p_30, struct S0  p_31, const uint32_t  p_32, uint32_t  p_33, uint8_t  p_34);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_3 g_7 g_46 g_48 g_2 g_52 g_47 g_63 g_66.f0 g_53 g_112 g_66 g_102 g_77 g_134
 * writes: g_3 g_7 g_46 g_47 g_48.f0 g_51 g_53 g_63 g_66 g_77 g_112 g_120 g_134
 */
static uint32_t  func_1(void)
{ /* block id: 0 */
    int32_t l_10[4];
    int32_t l_45 = 0xEA8EDF97;
    int32_t l_123 = 2;
    uint16_t l_132 = 65535U;
    uint8_t l_139[2];
    int i;
    for (i = 0; i < 4; i++)
        l_10[i] = 0x60F7E730;
    for (i = 0; i < 2; i++)
        l_139[i] = 0x55;
    for (g_3[0] = (-12); (g_3[0] != (-3)); g_3[0]++)
    { /* block id: 3 */
        int32_t *l_6 = &g_7;
        int32_t *l_8 = &g_7;
        int32_t *l_9[4];
        int16_t l_11 = 0xCACF;
        uint32_t l_12 = 4294967286U;
        int i;
        for (i = 0; i < 4; i++)
            l_9[i] = &g_7;
        l_12++;
    }
    for (g_7 = 14; (g_7 >= 20); g_7 = safe_add_func_int32_t_s_s(g_7, 6))
    { /* block id: 8 */
        int32_t *l_17 = &l_10[3];
        int32_t *l_18 = &g_3[0];
        int32_t *l_19 = &l_10[3];
        int32_t *l_20[1];
        uint8_t l_21 = 0xED;
        int32_t l_122 = (-6);
        int i;
        for (i = 0; i < 1; i++)
            l_20[i] = &g_3[0];
        --l_21;
        if (l_10[3])
        { /* block id: 10 */
            uint16_t l_49 = 65535U;
            if (l_10[3])
                break;
            l_123 &= ((*l_18) = (func_24(func_29((safe_add_func_int32_t_s_s((*l_18), (safe_mod_func_int16_t_s_s((safe_sub_func_uint32_t_u_u((safe_div_func_int8_t_s_s(0, (safe_rshift_func_int16_t_s_u((l_10[0] = 0xA10D), (g_47 = (g_46 |= l_45)))))), g_3[0])), g_7)))), g_48, g_2, g_7, l_45), l_49, g_7, &g_3[0]) | l_122));
        }
        else
        { /* block id: 52 */
            uint16_t l_128 = 1U;
            int32_t l_135[2][3][2];
            int i, j, k;
            for (i = 0; i < 2; i++)
            {
                for (j = 0; j < 3; j++)
                {
                    for (k = 0; k < 2; k++)
                        l_135[i][j][k] = (-1);
                }
            }
            for (l_123 = 17; (l_123 >= 29); ++l_123)
            { /* block id: 55 */
                uint8_t l_131 = 0x90;
                int16_t *l_133 = &g_134;
                int32_t l_136 = 0x1D68DACC;
                int32_t l_137 = 9;
                int32_t l_138 = 0xEBBACF0B;
                l_135[1][2][0] ^= (safe_rshift_func_uint8_t_u_u((*l_18), (((*l_133) ^= (247U & (((l_128 && ((safe_rshift_func_int16_t_s_s(((((g_102 , 0x5E) >= g_46) || g_3[0]) <= g_3[0]), g_63)) , l_131)) > l_132) & g_77[0][0]))) ^ g_47)));
                l_139[1]--;
            }
        }
    }
    return g_47;
}


/* ------------------------------------------ */
/* 
 * reads : g_48.f0 g_52 g_3 g_46 g_47 g_2 g_63 g_66.f0 g_53 g_112 g_48 g_66 g_102
 * writes: g_48.f0 g_51 g_53 g_63 g_66 g_47 g_77 g_46 g_112 g_120 g_3
 */
static uint32_t  func_24(struct S0  p_25, uint32_t  p_26, int32_t  p_27, const int32_t * p_28)
{ /* block id: 17 */
    const uint8_t l_64 = 1U;
    int32_t * const *l_83[4] = {&g_53,&g_53,&g_53,&g_53};
    struct S0 *l_86 = (void*)0;
    struct S0 **l_119[2];
    uint32_t l_121 = 1U;
    int i;
    for (i = 0; i < 2; i++)
        l_119[i] = &l_86;
    for (g_48.f0 = 0; (g_48.f0 <= 0); g_48.f0 += 1)
    { /* block id: 20 */
        int32_t *l_50 = &g_3[0];
        uint16_t l_58 = 0xEEE4;
        uint32_t *l_61 = (void*)0;
        uint32_t *l_62[3];
        struct S0 *l_65 = &g_66;
        int i;
        for (i = 0; i < 3; i++)
            l_62[i] = &g_63;
        (*g_52) = (g_51[0] = l_50);
        (*l_65) = func_29(((g_63 = ((safe_lshift_func_int16_t_s_u((g_3[g_48.f0] ^ (safe_add_func_int32_t_s_s((l_58 = (*l_50)), (safe_add_func_uint8_t_u_u(g_46, 0x95))))), 6)) , p_27)) , p_27), p_25, l_64, g_46, g_47);
    }
    for (g_47 = 0; (g_47 <= (-4)); g_47 = safe_sub_func_uint32_t_u_u(g_47, 8))
    { /* block id: 29 */
        int16_t *l_76 = &g_77[0][0];
        int32_t l_80 = 0xA9ADBF82;
        uint32_t *l_84 = (void*)0;
        uint32_t *l_85 = &g_63;
        int8_t l_100 = 0x8B;
        int32_t l_101 = 0x58544ED1;
        int32_t l_103 = 0;
        int32_t l_104 = 6;
        int32_t l_105 = 0;
        int32_t l_106 = 0xDA389B2D;
        int32_t l_107 = 0;
        int32_t l_108 = 0x49DBEB4C;
        int32_t l_109 = (-1);
        int32_t l_110 = 0x4DA59623;
        int32_t l_111[2][4];
        int i, j;
        for (i = 0; i < 2; i++)
        {
            for (j = 0; j < 4; j++)
                l_111[i][j] = 0x4B76AC36;
        }
        if (((safe_mul_func_int8_t_s_s(((((((*l_85) |= (((safe_unary_minus_func_uint16_t_u(((safe_mod_func_uint32_t_u_u(l_64, (safe_add_func_int8_t_s_s(((((*l_76) = 1) ^ (safe_sub_func_int32_t_s_s((l_80 && (((safe_sub_func_uint8_t_u_u(252U, 0)) , l_83[3]) == &g_53)), l_80))) != 255U), 5U)))) , l_80))) == g_2) > 9)) , &g_48) != l_86) && p_26) < l_80), 0x96)) ^ (*p_28)))
        { /* block id: 32 */
            int32_t l_95 = 1;
            uint8_t *l_96[3];
            int i;
            for (i = 0; i < 3; i++)
                l_96[i] = &g_48.f0;
            l_80 ^= ((safe_lshift_func_int8_t_s_u((((&p_26 != &g_63) > (safe_rshift_func_uint8_t_u_s((p_25.f0 = ((((((safe_mul_func_uint8_t_u_u(((g_63 <= (((safe_div_func_uint32_t_u_u(l_95, (*p_28))) == l_95) , 0xCDE8)) == 0xF1), g_66.f0)) != p_27) >= g_66.f0) | l_95) <= (*p_28)) >= (*g_53))), g_66.f0))) == 0x2BBA), 5)) , l_95);
            if ((*p_28))
                continue;
        }
        else
        { /* block id: 36 */
            if ((*p_28))
                break;
        }
        for (g_46 = (-11); (g_46 < 3); g_46 = safe_add_func_uint16_t_u_u(g_46, 9))
        { /* block id: 41 */
            int32_t *l_99 = (void*)0;
            l_99 = (*g_52);
        }
        g_112++;
    }
    l_121 = (safe_mod_func_uint8_t_u_u((safe_add_func_uint16_t_u_u((((g_48 , (g_120 = &g_48)) == &p_25) > ((((*g_53) ^= (((g_66 , 0x87AF) < p_27) && g_102)) > p_27) | 65535U)), p_25.f0)), g_63));
    return g_3[0];
}


/* ------------------------------------------ */
/* 
 * reads :
 * writes:
 */
static struct S0  func_29(uint32_t  p_30, struct S0  p_31, const uint32_t  p_32, uint32_t  p_33, uint8_t  p_34)
{ /* block id: 15 */
    return p_31;
}




/* ---------------------------------------- */
int main (void)
{
    int i, j;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_2, "g_2", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_3[i], "g_3[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_7, "g_7", print_hash_value);
    transparent_crc(g_46, "g_46", print_hash_value);
    transparent_crc(g_47, "g_47", print_hash_value);
    transparent_crc(g_48.f0, "g_48.f0", print_hash_value);
    transparent_crc(g_63, "g_63", print_hash_value);
    transparent_crc(g_66.f0, "g_66.f0", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 2; j++)
        {
            transparent_crc(g_77[i][j], "g_77[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_102, "g_102", print_hash_value);
    transparent_crc(g_112, "g_112", print_hash_value);
    transparent_crc(g_134, "g_134", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 1
breakdown:
   depth: 0, occurrence: 42
   depth: 1, occurrence: 1
XXX total union variables: 0

XXX max expression depth: 21
breakdown:
   depth: 1, occurrence: 23
   depth: 2, occurrence: 7
   depth: 13, occurrence: 1
   depth: 14, occurrence: 2
   depth: 19, occurrence: 1
   depth: 20, occurrence: 1
   depth: 21, occurrence: 1

XXX total number of pointers: 25

XXX times a variable address is taken: 29
XXX times a pointer is dereferenced on RHS: 10
breakdown:
   depth: 1, occurrence: 10
XXX times a pointer is dereferenced on LHS: 7
breakdown:
   depth: 1, occurrence: 7
XXX times a pointer is compared with null: 0
XXX times a pointer is compared with address of another variable: 0
XXX times a pointer is compared with another pointer: 1
XXX times a pointer is qualified to be dereferenced: 722

XXX max dereference level: 2
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 47
   level: 2, occurrence: 3
XXX number of pointers point to pointers: 3
XXX number of pointers point to scalars: 19
XXX number of pointers point to structs: 3
XXX percent of pointers has null in alias set: 12
XXX average alias set size: 1.08

XXX times a non-volatile is read: 80
XXX times a non-volatile is write: 35
XXX times a volatile is read: 5
XXX    times read thru a pointer: 0
XXX times a volatile is write: 2
XXX    times written thru a pointer: 0
XXX times a volatile is available for access: 94
XXX percentage of non-volatile access: 94.3

XXX forward jumps: 0
XXX backward jumps: 0

XXX stmts: 25
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 8
   depth: 1, occurrence: 8
   depth: 2, occurrence: 7
   depth: 3, occurrence: 2

XXX percentage a fresh-made variable is used: 17.3
XXX percentage an existing variable is used: 82.7
********************* end of statistics **********************/

