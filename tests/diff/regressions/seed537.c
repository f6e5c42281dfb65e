/* Kept by tests/diff/campaign.py: csmith seed 537 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': 'bb193169', 'kz8 -no': 'bb193169', 'kz8 -o-f4': 'bb193169', 'kz8 +split': 'bb193169', 'sdcc': '437a45c1', 'avr': '(not compared: a union read through another member sees the other byte order)'}
 * status: explained: SDCC alone differs (437a45c1); the AVR, whose C is ours, agrees with all four of our
 * option sets (its unions are read through the member written)
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 537 -o /tmp/campaign-4xn74rlb/p537.c
 * Seed:      537
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
struct S0 {
   const uint32_t  f0;
   uint32_t  f1;
};

union U1 {
   volatile uint32_t  f0;
   volatile int32_t  f1;
   volatile struct S0  f2;
   uint32_t  f3;
};

/* --- GLOBAL VARIABLES --- */
static volatile int32_t g_2 = 1;/* VOLATILE GLOBAL g_2 */
static volatile int32_t g_3 = 0x7D45DB34;/* VOLATILE GLOBAL g_3 */
static int32_t g_4 = 9;
static union U1 g_8[2][1] = {{{0x5FAAFE30}},{{0x5FAAFE30}}};
static union U1 ** volatile g_9 = (void*)0;/* VOLATILE GLOBAL g_9 */
static union U1 *g_10 = (void*)0;
static uint32_t g_21[3][3] = {{0U,0U,0U},{4294967294U,4294967294U,4294967294U},{0U,0U,0U}};
static uint32_t *g_44[1][3] = {{&g_8[0][0].f3,&g_8[0][0].f3,&g_8[0][0].f3}};
static uint32_t *g_48 = &g_8[0][0].f3;
static int32_t * volatile g_50[1][1][4] = {{{(void*)0,(void*)0,(void*)0,(void*)0}}};
static struct S0 g_61 = {4294967292U,4294967293U};
static struct S0 g_64 = {4294967295U,0xCA48CC92};
static struct S0 *g_63[2] = {&g_64,&g_64};
static int16_t g_69[2] = {(-1),(-1)};
static uint8_t g_83 = 0U;
static int32_t g_85[1] = {0x537F146A};
static const int32_t *g_103 = (void*)0;
static int16_t g_118[1] = {0x3F83};
static volatile union U1 g_122[2] = {{0U},{0U}};
static uint16_t g_131 = 65532U;
static volatile union U1 g_160 = {4294967291U};/* VOLATILE GLOBAL g_160 */
static int16_t g_166 = 0;
static int8_t g_202[3][1] = {{0xD2},{0xD2},{0xD2}};
static int32_t * const  volatile g_238 = &g_85[0];/* VOLATILE GLOBAL g_238 */
static int32_t *g_256 = &g_85[0];
static int32_t ** volatile g_255[2][2] = {{&g_256,&g_256},{&g_256,&g_256}};
static int32_t ** volatile g_274 = (void*)0;/* VOLATILE GLOBAL g_274 */
static int32_t ** volatile g_276 = &g_256;/* VOLATILE GLOBAL g_276 */
static uint32_t g_295 = 0xE1CEA770;
static int32_t * volatile *g_304 = &g_50[0][0][2];
static int32_t * volatile ** volatile g_303 = &g_304;/* VOLATILE GLOBAL g_303 */
static union U1 g_330 = {0U};/* VOLATILE GLOBAL g_330 */
static uint16_t *g_350 = (void*)0;
static uint16_t **g_349 = &g_350;


/* --- FORWARD DECLARATIONS --- */
static int32_t  func_1(void);
static const int8_t  func_13(union U1 * const  p_14, uint32_t  p_15, union U1 ** p_16, uint32_t  p_17);
static union U1 * func_18(uint32_t  p_19);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_4 g_8.f3 g_21 g_3 g_44 g_61.f1 g_61.f0 g_50 g_64.f1 g_83 g_69 g_85 g_8.f0 g_118 g_256 g_276
 * writes: g_4 g_10 g_21 g_8.f3 g_48 g_63 g_64.f1 g_61.f1 g_69 g_83 g_85 g_103
 */
static int32_t  func_1(void)
{ /* block id: 0 */
    union U1 *l_7 = &g_8[0][0];
    uint32_t *l_20 = &g_21[0][0];
    uint32_t *l_66 = &g_61.f1;
    int16_t *l_68 = &g_69[0];
    int32_t l_70 = 0x42722C04;
    uint32_t l_381 = 0x9AE35F00;
    for (g_4 = 0; (g_4 < (-14)); g_4--)
    { /* block id: 3 */
        g_10 = l_7;
        if (g_8[0][0].f3)
            continue;
    }
    (*g_256) = ((safe_unary_minus_func_uint8_t_u((((+(((func_13(func_18(((*l_20)++)), ((*l_66) ^= 4294967295U), &l_7, (((((*l_68) = (~g_61.f0)) & l_70) , l_70) , 0xAC200E08)) >= l_70) != l_70) , 0xC7A5CE64)) & g_118[0]) & l_70))) & l_381);
    return (**g_276);
}


/* ------------------------------------------ */
/* 
 * reads : g_50 g_64.f1 g_83 g_69 g_85 g_3 g_44 g_8.f0 g_21 g_61.f0
 * writes: g_4 g_83 g_85 g_8.f3 g_48 g_63 g_64.f1 g_21 g_103
 */
static const int8_t  func_13(union U1 * const  p_14, uint32_t  p_15, union U1 ** p_16, uint32_t  p_17)
{ /* block id: 34 */
    uint32_t l_76 = 0x2347DC7A;
    int32_t l_91[4][3][3] = {{{0x8FC35A00,0x8FC35A00,0x8FC35A00},{(-5),(-5),(-5)},{0x8FC35A00,0x8FC35A00,0x8FC35A00}},{{(-5),(-5),(-5)},{0x8FC35A00,0x8FC35A00,0x8FC35A00},{(-5),(-5),(-5)}},{{0x8FC35A00,0x8FC35A00,0x8FC35A00},{(-5),(-5),(-5)},{0x8FC35A00,0x8FC35A00,0x8FC35A00}},{{(-5),(-5),(-5)},{0x8FC35A00,0x8FC35A00,0x8FC35A00},{(-5),(-5),(-5)}}};
    union U1 *l_92 = (void*)0;
    int32_t *l_107 = &g_85[0];
    int16_t *l_114 = &g_69[0];
    struct S0 *l_115 = &g_61;
    struct S0 **l_116 = &g_63[0];
    int16_t *l_117 = &g_118[0];
    int32_t l_151 = 0;
    uint32_t l_167 = 0xEAC2ACA0;
    int32_t l_184 = 0x4F727E75;
    int32_t *l_258 = &l_91[1][2][0];
    int8_t l_325 = 0xD2;
    uint16_t *l_348 = &g_131;
    uint16_t **l_347 = &l_348;
    int8_t l_371 = 0x71;
    int16_t l_372 = (-1);
    int8_t l_375 = 0x11;
    uint16_t l_378 = 5U;
    int i, j, k;
    for (p_17 = 26; (p_17 != 16); p_17 = safe_sub_func_uint16_t_u_u(p_17, 2))
    { /* block id: 37 */
        uint8_t l_81 = 1U;
        uint32_t l_97 = 4294967295U;
        for (g_4 = 0; (g_4 < 20); g_4 = safe_add_func_int8_t_s_s(g_4, 4))
        { /* block id: 40 */
            uint8_t *l_82 = &g_83;
            int32_t *l_84 = &g_85[0];
            (*l_84) ^= (((!0x858E) >= (l_76 != (((*l_82) |= (safe_div_func_int16_t_s_s((l_76 ^ (safe_sub_func_uint32_t_u_u((((void*)0 != g_50[0][0][3]) & 1U), l_81))), g_64.f1))) ^ p_17))) || g_69[0]);
            for (g_83 = 0; (g_83 <= 1); g_83 += 1)
            { /* block id: 45 */
                int i;
                return g_69[g_83];
            }
        }
        (*p_16) = (*p_16);
        l_92 = func_18(((safe_lshift_func_uint8_t_u_u((~(((void*)0 != &g_21[0][0]) <= p_17)), 6)) != (safe_mul_func_uint8_t_u_u((l_91[2][2][0] = 0U), p_17))));
        for (l_76 = 23; (l_76 >= 24); l_76 = safe_add_func_int16_t_s_s(l_76, 7))
        { /* block id: 54 */
            const int32_t *l_102 = &g_4;
            int32_t *l_106 = &g_85[0];
            (*l_106) = (l_97 != (((((safe_rshift_func_int16_t_s_u(l_81, 5)) || (safe_add_func_int8_t_s_s(((((g_103 = l_102) != ((safe_mod_func_int16_t_s_s((-1), l_76)) , (void*)0)) <= g_8[0][0].f0) != g_21[0][0]), p_17))) , 0x9EDE) || l_81) != p_17));
            return g_61.f0;
        }
    }
    (*l_107) = p_15;
    return p_15;
}


/* ------------------------------------------ */
/* 
 * reads : g_3 g_44
 * writes: g_4 g_8.f3 g_48 g_63 g_64.f1 g_21
 */
static union U1 * func_18(uint32_t  p_19)
{ /* block id: 8 */
    int8_t l_34 = 0x37;
    int32_t l_52 = 0x757520C2;
    int32_t l_53 = 0xB385FAE1;
    int32_t l_54[3];
    union U1 *l_65 = (void*)0;
    int i;
    for (i = 0; i < 3; i++)
        l_54[i] = 0;
    for (p_19 = (-25); (p_19 == 32); p_19 = safe_add_func_int32_t_s_s(p_19, 4))
    { /* block id: 11 */
        int32_t l_35[1][2][1];
        uint8_t l_57 = 1U;
        int i, j, k;
        for (i = 0; i < 1; i++)
        {
            for (j = 0; j < 2; j++)
            {
                for (k = 0; k < 1; k++)
                    l_35[i][j][k] = (-2);
            }
        }
        for (g_4 = 20; (g_4 != 12); --g_4)
        { /* block id: 14 */
            uint32_t *l_32 = (void*)0;
            uint32_t *l_33 = &g_8[0][0].f3;
            int32_t l_49 = 0x83F7CD3E;
            int32_t l_55 = 0xF7A37477;
            int32_t l_56 = 1;
            struct S0 *l_60[4];
            struct S0 **l_62 = (void*)0;
            int i;
            for (i = 0; i < 4; i++)
                l_60[i] = &g_61;
            l_35[0][1][0] = (safe_add_func_int32_t_s_s(p_19, (((safe_mod_func_int16_t_s_s((((*l_33) = ((void*)0 != &p_19)) & p_19), g_3)) != l_34) != l_34)));
            for (l_34 = 0; (l_34 > 4); l_34++)
            { /* block id: 19 */
                uint32_t **l_45 = (void*)0;
                uint32_t *l_46 = &g_8[0][0].f3;
                uint32_t **l_47 = (void*)0;
                int32_t *l_51[3][4];
                int i, j;
                for (i = 0; i < 3; i++)
                {
                    for (j = 0; j < 4; j++)
                        l_51[i][j] = (void*)0;
                }
                l_52 = (safe_mul_func_uint16_t_u_u((safe_sub_func_uint16_t_u_u((safe_add_func_int8_t_s_s((l_35[0][0][0] && ((l_46 = g_44[0][2]) != (g_48 = g_44[0][2]))), (l_49 >= g_3))), 0x67C8)), l_34));
                if (p_19)
                    continue;
                l_52 = l_34;
                --l_57;
            }
            g_63[0] = l_60[2];
        }
    }
    for (l_34 = 0; l_34 < 3; l_34 += 1)
    {
        for (g_64.f1 = 0; g_64.f1 < 3; g_64.f1 += 1)
        {
            g_21[l_34][g_64.f1] = 4294967291U;
        }
    }
    return l_65;
}




/* ---------------------------------------- */
int main (void)
{
    int i, j, k;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_2, "g_2", print_hash_value);
    transparent_crc(g_3, "g_3", print_hash_value);
    transparent_crc(g_4, "g_4", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_8[i][j].f0, "g_8[i][j].f0", print_hash_value);
            transparent_crc(g_8[i][j].f1, "g_8[i][j].f1", print_hash_value);
            transparent_crc(g_8[i][j].f3, "g_8[i][j].f3", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_21[i][j], "g_21[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_61.f0, "g_61.f0", print_hash_value);
    transparent_crc(g_61.f1, "g_61.f1", print_hash_value);
    transparent_crc(g_64.f0, "g_64.f0", print_hash_value);
    transparent_crc(g_64.f1, "g_64.f1", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_69[i], "g_69[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_83, "g_83", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_85[i], "g_85[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_118[i], "g_118[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_122[i].f0, "g_122[i].f0", print_hash_value);
        transparent_crc(g_122[i].f1, "g_122[i].f1", print_hash_value);
        transparent_crc(g_122[i].f3, "g_122[i].f3", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_131, "g_131", print_hash_value);
    transparent_crc(g_160.f0, "g_160.f0", print_hash_value);
    transparent_crc(g_160.f1, "g_160.f1", print_hash_value);
    transparent_crc(g_160.f3, "g_160.f3", print_hash_value);
    transparent_crc(g_166, "g_166", print_hash_value);
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_202[i][j], "g_202[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_295, "g_295", print_hash_value);
    transparent_crc(g_330.f0, "g_330.f0", print_hash_value);
    transparent_crc(g_330.f1, "g_330.f1", print_hash_value);
    transparent_crc(g_330.f3, "g_330.f3", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 1
breakdown:
   depth: 0, occurrence: 81
   depth: 1, occurrence: 1
XXX total union variables: 3

XXX max expression depth: 18
breakdown:
   depth: 1, occurrence: 26
   depth: 2, occurrence: 8
   depth: 8, occurrence: 2
   depth: 9, occurrence: 1
   depth: 11, occurrence: 1
   depth: 14, occurrence: 1
   depth: 18, occurrence: 1

XXX total number of pointers: 89

XXX times a variable address is taken: 99
XXX times a pointer is dereferenced on RHS: 25
breakdown:
   depth: 1, occurrence: 21
   depth: 2, occurrence: 4
XXX times a pointer is dereferenced on LHS: 59
breakdown:
   depth: 1, occurrence: 58
   depth: 2, occurrence: 1
XXX times a pointer is compared with null: 6
XXX times a pointer is compared with address of another variable: 0
XXX times a pointer is compared with another pointer: 3
XXX times a pointer is qualified to be dereferenced: 1294

XXX max dereference level: 3
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 213
   level: 2, occurrence: 22
   level: 3, occurrence: 1
XXX number of pointers point to pointers: 26
XXX number of pointers point to scalars: 52
XXX number of pointers point to structs: 5
XXX percent of pointers has null in alias set: 29.2
XXX average alias set size: 1.28

XXX times a non-volatile is read: 218
XXX times a non-volatile is write: 165
XXX times a volatile is read: 14
XXX    times read thru a pointer: 0
XXX times a volatile is write: 6
XXX    times written thru a pointer: 1
XXX times a volatile is available for access: 1.34e+03
XXX percentage of non-volatile access: 95

XXX forward jumps: 0
XXX backward jumps: 4

XXX stmts: 28
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 9
   depth: 1, occurrence: 7
   depth: 2, occurrence: 7
   depth: 3, occurrence: 5

XXX percentage a fresh-made variable is used: 14.8
XXX percentage an existing variable is used: 85.2
********************* end of statistics **********************/

