/* Kept by tests/diff/campaign.py: csmith seed 128 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': '2cfd610a', 'kz8 -no': '2cfd610a', 'kz8 -o-f4': '2cfd610a', 'kz8 +split': '2cfd610a', 'sdcc': '948106db', 'avr': '2cfd610a'}
 * status: explained: SDCC alone differs; the AVR, whose C is ours, agrees with all four of our option sets
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 128 -o /tmp/campaign-fbu3oj8h/p128.c
 * Seed:      128
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
/* --- GLOBAL VARIABLES --- */
static volatile int32_t g_5 = 5;/* VOLATILE GLOBAL g_5 */
static const int16_t g_21[3][4] = {{0x9F3F,0x9F3F,0x9F3F,0x9F3F},{0x9F3F,0x9F3F,0x9F3F,0x9F3F},{0x9F3F,0x9F3F,0x9F3F,0x9F3F}};
static uint8_t g_23[1][2] = {{0U,0U}};
static uint32_t g_24[4] = {0U,0U,0U,0U};
static uint16_t g_26 = 0x07EA;
static int32_t g_29 = 0xBEBF3B8C;
static int32_t * volatile g_28[4][3] = {{&g_29,&g_29,&g_29},{&g_29,&g_29,&g_29},{&g_29,&g_29,&g_29},{&g_29,&g_29,&g_29}};
static int32_t **g_46 = (void*)0;
static uint16_t *g_47 = &g_26;
static volatile int32_t g_49 = 0x1E7FF518;/* VOLATILE GLOBAL g_49 */
static int32_t g_50[1] = {(-4)};
static uint8_t *g_52 = &g_23[0][0];
static uint8_t **g_51 = &g_52;
static uint8_t *** volatile g_57[1] = {&g_51};
static uint8_t *** volatile g_58 = (void*)0;/* VOLATILE GLOBAL g_58 */
static uint8_t *** volatile g_59[4] = {&g_51,&g_51,&g_51,&g_51};
static uint8_t *** volatile g_60 = &g_51;/* VOLATILE GLOBAL g_60 */
static uint16_t g_70[2][1] = {{65534U},{65534U}};
static int16_t g_77 = 0x8B04;
static int8_t g_84 = 1;
static uint16_t g_86[4][4] = {{65535U,8U,8U,65535U},{8U,65535U,8U,8U},{8U,8U,65535U,8U},{8U,65535U,65535U,8U}};
static uint32_t g_101 = 0x587BB5B2;
static int16_t g_183 = 1;
static int16_t g_188 = 1;
static volatile int32_t *g_248 = &g_5;
static uint8_t * volatile g_275 = &g_23[0][1];/* VOLATILE GLOBAL g_275 */
static const uint8_t g_278 = 2U;
static int8_t g_281[1] = {0};
static uint8_t ***g_316 = &g_51;
static const int32_t *g_323 = (void*)0;
static int32_t *g_364[1] = {(void*)0};
static int32_t ** volatile g_363 = &g_364[0];/* VOLATILE GLOBAL g_363 */
static int32_t ** volatile g_417 = &g_364[0];/* VOLATILE GLOBAL g_417 */
static int32_t ** volatile g_432 = &g_364[0];/* VOLATILE GLOBAL g_432 */


/* --- FORWARD DECLARATIONS --- */
static int32_t  func_1(void);
static uint16_t  func_33(uint8_t  p_34, int32_t  p_35, int16_t  p_36, int32_t  p_37, int32_t  p_38);
static int32_t  func_43(uint8_t * p_44, int32_t * p_45);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_5 g_21 g_47 g_46 g_51 g_60 g_23 g_281 g_24 g_26 g_70 g_50 g_86 g_188 g_84 g_29 g_363 g_49 g_101 g_316 g_52 g_364 g_248 g_77 g_417 g_432
 * writes: g_23 g_24 g_29 g_46 g_26 g_47 g_50 g_51 g_364 g_188 g_101 g_5 g_77 g_316 g_84
 */
static int32_t  func_1(void)
{ /* block id: 0 */
    int32_t l_4 = 0x1265AB3E;
    uint8_t *l_22 = &g_23[0][0];
    uint16_t *l_25[1];
    int32_t l_27[1][1];
    int32_t *l_30 = &g_29;
    int16_t l_282 = 0;
    int16_t *l_365 = &g_188;
    uint32_t *l_376[2][4][2] = {{{(void*)0,&g_101},{&g_101,&g_101},{&g_101,&g_101},{&g_101,&g_101}},{{(void*)0,(void*)0},{(void*)0,&g_101},{&g_101,&g_101},{&g_101,&g_101}}};
    uint32_t l_377 = 0x5DC35F61;
    int i, j, k;
    for (i = 0; i < 1; i++)
        l_25[i] = &g_26;
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 1; j++)
            l_27[i][j] = 0;
    }
    (*l_30) = (safe_mod_func_uint16_t_u_u(((l_4 >= g_5) && ((safe_rshift_func_uint16_t_u_u((l_27[0][0] = (safe_rshift_func_uint8_t_u_s(((!(g_5 != (g_24[3] = ((safe_mod_func_int32_t_s_s((((*l_22) = ((safe_mul_func_uint16_t_u_u((((safe_mod_func_uint8_t_u_u(l_4, g_21[1][3])) , g_21[1][3]) <= l_4), 0xD0F4)) | 0x01355FFF)) || g_21[1][3]), l_4)) && 0U)))) | g_21[0][3]), 7))), 5)) & 0x9964)), g_21[1][3]));
    (*g_363) = ((safe_sub_func_uint16_t_u_u(func_33(((safe_mod_func_int32_t_s_s((safe_sub_func_uint32_t_u_u((func_43(&g_23[0][0], &l_27[0][0]) || 4294967287U), l_4)), 4294967295U)) , 0U), g_23[0][1], g_281[0], l_282, g_24[2]), (-7))) , &l_27[0][0]);
    if ((0x91 > ((((g_101 &= (((*l_30) = (((*l_365) = 0x4FED) , (safe_mul_func_int8_t_s_s((safe_mod_func_uint32_t_u_u(0x9D1F99BF, (safe_lshift_func_uint16_t_u_u((((((safe_sub_func_uint16_t_u_u(((safe_div_func_uint16_t_u_u((*l_30), (*l_30))) ^ 2), 5U)) || g_26) , (*l_30)) , (*l_30)) < (*l_30)), (*l_30))))), g_49)))) != l_27[0][0])) && g_5) , l_377) != g_23[0][0])))
    { /* block id: 222 */
        int8_t l_378 = 0x30;
        int32_t l_383 = 0x18198BDF;
        int32_t l_431 = 0xFFF4A5B1;
        if (l_378)
        { /* block id: 223 */
            uint8_t **l_382 = &l_22;
            uint8_t *** const l_381 = &l_382;
            uint8_t *** const *l_380 = &l_381;
            uint8_t *** const **l_379 = &l_380;
            uint8_t * const *l_399 = (void*)0;
            uint8_t * const **l_398 = &l_399;
            int32_t l_411 = 0xF1776FCD;
            l_383 ^= (((***g_316) , ((*l_379) = (void*)0)) == ((g_101 = 4294967295U) , (void*)0));
            (*g_248) |= (((*l_30) , (safe_mod_func_uint8_t_u_u((safe_div_func_int8_t_s_s(((g_364[0] == (void*)0) >= 0x68147835), g_86[0][3])), 0x13))) , 0);
            for (g_77 = (-27); (g_77 != 18); g_77 = safe_add_func_uint32_t_u_u(g_77, 5))
            { /* block id: 230 */
                int32_t l_390 = 0xED38FAC8;
                uint8_t * const ***l_400 = &l_398;
                uint8_t ****l_401 = (void*)0;
                uint8_t ****l_402 = &g_316;
                (*l_30) = l_390;
                (*g_248) = ((*l_30) = (safe_add_func_uint16_t_u_u((+(4294967294U & (((safe_mod_func_uint32_t_u_u((((*l_400) = l_398) == ((*l_402) = &g_51)), (safe_mod_func_int32_t_s_s(((((safe_lshift_func_int8_t_s_u((+(!((safe_lshift_func_int8_t_s_s(0x90, 4)) <= (*l_30)))), (**g_51))) == l_390) | l_390) >= 0x237E), l_383)))) < l_390) <= (***g_60)))), l_411)));
                if (l_378)
                    break;
                (*g_248) &= l_378;
            }
            l_411 &= (safe_unary_minus_func_uint8_t_u(((safe_lshift_func_uint16_t_u_s(0U, l_383)) > 0U)));
        }
        else
        { /* block id: 240 */
            int32_t l_423 = 8;
            int8_t *l_426 = &g_84;
            for (g_77 = 0; (g_77 > (-6)); g_77 = safe_sub_func_int32_t_s_s(g_77, 4))
            { /* block id: 243 */
                int16_t l_422 = 0;
                (*g_417) = (*g_363);
                (*g_248) = ((safe_rshift_func_int8_t_s_s(1, (((safe_mod_func_int16_t_s_s((l_422 && (((((l_378 && (((*g_47) = (l_383 ^ l_378)) , (*g_52))) , 0x59DA) | 0x6652) ^ l_423) , 0x972D0B17)), l_383)) > (**g_51)) & l_383))) & 4294967295U);
                if (l_423)
                    break;
            }
            (*l_30) = ((((*l_426) &= (safe_mod_func_uint8_t_u_u(0U, (g_70[0][0] || 0x38)))) & ((safe_mul_func_int16_t_s_s(((++g_101) || (l_383 = 0x29FD8B6E)), 0x39DB)) == g_49)) && l_431);
            (*g_432) = (*g_363);
        }
    }
    else
    { /* block id: 255 */
        for (l_282 = 19; (l_282 < (-9)); l_282--)
        { /* block id: 258 */
            (*g_248) = (g_29 == ((+(*l_30)) , (g_101++)));
        }
    }
    return (*l_30);
}


/* ------------------------------------------ */
/* 
 * reads : g_26 g_70 g_50 g_86 g_188 g_84 g_29 g_47
 * writes: g_26 g_29
 */
static uint16_t  func_33(uint8_t  p_34, int32_t  p_35, int16_t  p_36, int32_t  p_37, int32_t  p_38)
{ /* block id: 170 */
    int32_t *l_283 = &g_29;
    int32_t *l_284 = &g_50[0];
    int32_t *l_285 = &g_50[0];
    int32_t *l_286 = (void*)0;
    int32_t *l_287 = &g_50[0];
    int32_t *l_288 = &g_50[0];
    int32_t *l_289 = &g_50[0];
    int32_t *l_290 = &g_29;
    int32_t *l_291 = &g_29;
    int32_t *l_292 = &g_50[0];
    int32_t *l_293 = &g_29;
    int32_t *l_294 = &g_50[0];
    int32_t *l_295 = &g_50[0];
    int32_t *l_296 = &g_29;
    int32_t *l_297[4];
    int16_t l_298[3][1][1];
    uint32_t l_299 = 0x924317F4;
    uint8_t *l_313 = &g_23[0][0];
    uint32_t l_321 = 1U;
    uint32_t *l_335 = &g_101;
    int i, j, k;
    for (i = 0; i < 4; i++)
        l_297[i] = &g_50[0];
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 1; j++)
        {
            for (k = 0; k < 1; k++)
                l_298[i][j][k] = 0;
        }
    }
    ++l_299;
    for (p_35 = 0; (p_35 <= 0); p_35 += 1)
    { /* block id: 174 */
        int32_t **l_302 = &l_290;
        int32_t **l_303 = &l_293;
        uint8_t ***l_314 = &g_51;
        int8_t *l_319 = &g_281[0];
        uint32_t *l_334 = (void*)0;
        uint16_t l_336[4][1][4] = {{{0x26F0,0x8B8B,0x26F0,0x26F0}},{{0x8B8B,0x8B8B,65535U,0x8B8B}},{{0x8B8B,0x26F0,0x26F0,0x8B8B}},{{0x26F0,0x8B8B,0x26F0,0x26F0}}};
        uint8_t l_341 = 0U;
        int32_t l_342 = 0xA1E64B3C;
        int i, j, k;
        for (l_299 = 0; (l_299 <= 0); l_299 += 1)
        { /* block id: 177 */
            uint8_t ****l_315[2];
            uint32_t *l_333 = &g_101;
            int i, j;
            for (i = 0; i < 2; i++)
                l_315[i] = &l_314;
        }
        l_336[3][0][0]++;
        for (g_26 = 0; (g_26 <= 0); g_26 += 1)
        { /* block id: 206 */
            int32_t l_343 = 0x8D414C40;
            int i, j;
            if (((((safe_sub_func_int32_t_s_s((((g_70[p_35][g_26] < ((void*)0 != &g_101)) || 0x7A) & g_50[g_26]), l_341)) , g_86[3][1]) < p_34) && 0x04))
            { /* block id: 207 */
                uint16_t l_344[1][2][1];
                int i, j, k;
                for (i = 0; i < 1; i++)
                {
                    for (j = 0; j < 2; j++)
                    {
                        for (k = 0; k < 1; k++)
                            l_344[i][j][k] = 0xECAE;
                    }
                }
                --l_344[0][0][0];
                (*l_303) = &p_35;
                (*l_296) = ((safe_sub_func_uint16_t_u_u((safe_mod_func_uint16_t_u_u((safe_mul_func_uint16_t_u_u((safe_unary_minus_func_int8_t_s(0)), ((safe_div_func_int8_t_s_s((((((((!0) <= (safe_mod_func_uint16_t_u_u((safe_mul_func_int16_t_s_s(g_188, ((safe_mod_func_uint16_t_u_u((*l_292), p_35)) ^ p_34))), p_35))) <= p_34) > g_84) & p_34) , &p_37) != (void*)0), (**l_303))) <= 1))), 9U)), g_84)) <= 0x354D);
            }
            else
            { /* block id: 211 */
                if ((*l_284))
                    break;
            }
            if ((**l_302))
                continue;
        }
    }
    return (*g_47);
}


/* ------------------------------------------ */
/* 
 * reads : g_47 g_46 g_51 g_60
 * writes: g_46 g_26 g_47 g_29 g_50 g_51
 */
static int32_t  func_43(uint8_t * p_44, int32_t * p_45)
{ /* block id: 5 */
    uint16_t *l_75 = &g_26;
    int32_t l_78 = 0xEFC39FA2;
    int32_t l_87 = 0x8B9E0795;
    uint32_t l_125[1][3];
    int32_t *l_132 = &g_50[0];
    int32_t *l_133 = (void*)0;
    int32_t *l_134 = &g_29;
    int32_t *l_135 = (void*)0;
    int32_t *l_136 = &g_50[0];
    int32_t *l_137 = &l_78;
    int32_t *l_138 = &l_78;
    int32_t *l_139 = &g_29;
    int32_t *l_140 = &l_87;
    int32_t *l_141 = (void*)0;
    int32_t *l_142 = &l_78;
    int32_t *l_143[3][4];
    int32_t l_144 = 0x4F531248;
    int32_t l_145 = (-5);
    int8_t l_146 = (-6);
    uint32_t l_147 = 4294967294U;
    uint32_t l_190 = 0x2405D245;
    int32_t l_195 = 0xB7AEA880;
    int i, j;
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 3; j++)
            l_125[i][j] = 0xB91FBA64;
    }
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 4; j++)
            l_143[i][j] = &g_29;
    }
    g_46 = &p_45;
    for (g_26 = 0; (g_26 <= 2); g_26 += 1)
    { /* block id: 9 */
        uint16_t *l_48 = &g_26;
        int32_t l_61 = 0x2CFB1158;
        uint8_t ***l_92 = &g_51;
        int32_t l_97 = 6;
        int32_t *l_109 = &l_78;
        int32_t l_121 = (-6);
        int32_t l_124 = 0;
        (**g_46) &= ((g_47 = g_47) == l_48);
        for (g_29 = 2; (g_29 >= 0); g_29 -= 1)
        { /* block id: 14 */
            int16_t l_56[1][4] = {{(-9),(-9),(-9),(-9)}};
            int i, j;
            for (g_50[0] = 2; (g_50[0] >= 0); g_50[0] -= 1)
            { /* block id: 17 */
                uint8_t ***l_53 = &g_51;
                uint8_t **l_55 = &g_52;
                uint8_t ***l_54 = &l_55;
                int i, j;
                (*l_54) = ((*l_53) = g_51);
                if (l_56[0][2])
                    continue;
            }
            (*g_60) = &g_52;
        }
    }
    l_147++;
    return (**g_46);
}




/* ---------------------------------------- */
int main (void)
{
    int i, j;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_5, "g_5", print_hash_value);
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 4; j++)
        {
            transparent_crc(g_21[i][j], "g_21[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 2; j++)
        {
            transparent_crc(g_23[i][j], "g_23[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    for (i = 0; i < 4; i++)
    {
        transparent_crc(g_24[i], "g_24[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_26, "g_26", print_hash_value);
    transparent_crc(g_29, "g_29", print_hash_value);
    transparent_crc(g_49, "g_49", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_50[i], "g_50[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_70[i][j], "g_70[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_77, "g_77", print_hash_value);
    transparent_crc(g_84, "g_84", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 4; j++)
        {
            transparent_crc(g_86[i][j], "g_86[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_101, "g_101", print_hash_value);
    transparent_crc(g_183, "g_183", print_hash_value);
    transparent_crc(g_188, "g_188", print_hash_value);
    transparent_crc(g_278, "g_278", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_281[i], "g_281[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 0
breakdown:
   depth: 0, occurrence: 88
XXX total union variables: 0

XXX max expression depth: 20
breakdown:
   depth: 1, occurrence: 43
   depth: 2, occurrence: 10
   depth: 3, occurrence: 2
   depth: 4, occurrence: 1
   depth: 6, occurrence: 1
   depth: 7, occurrence: 1
   depth: 9, occurrence: 1
   depth: 11, occurrence: 1
   depth: 14, occurrence: 1
   depth: 15, occurrence: 1
   depth: 17, occurrence: 2
   depth: 20, occurrence: 2

XXX total number of pointers: 115

XXX times a variable address is taken: 128
XXX times a pointer is dereferenced on RHS: 74
breakdown:
   depth: 1, occurrence: 62
   depth: 2, occurrence: 6
   depth: 3, occurrence: 6
XXX times a pointer is dereferenced on LHS: 81
breakdown:
   depth: 1, occurrence: 77
   depth: 2, occurrence: 4
XXX times a pointer is compared with null: 7
XXX times a pointer is compared with address of another variable: 1
XXX times a pointer is compared with another pointer: 2
XXX times a pointer is qualified to be dereferenced: 1098

XXX max dereference level: 3
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 248
   level: 2, occurrence: 28
   level: 3, occurrence: 7
XXX number of pointers point to pointers: 44
XXX number of pointers point to scalars: 71
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 24.3
XXX average alias set size: 1.19

XXX times a non-volatile is read: 359
XXX times a non-volatile is write: 212
XXX times a volatile is read: 16
XXX    times read thru a pointer: 3
XXX times a volatile is write: 10
XXX    times written thru a pointer: 5
XXX times a volatile is available for access: 301
XXX percentage of non-volatile access: 95.6

XXX forward jumps: 0
XXX backward jumps: 3

XXX stmts: 43
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 11
   depth: 1, occurrence: 7
   depth: 2, occurrence: 12
   depth: 3, occurrence: 13

XXX percentage a fresh-made variable is used: 16.8
XXX percentage an existing variable is used: 83.2
********************* end of statistics **********************/

