/* Kept by tests/diff/campaign.py: csmith seed 118 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': 'b1eacb10', 'kz8 -no': 'b1eacb10', 'kz8 -o-f4': 'b1eacb10', 'kz8 +split': 'b1eacb10', 'sdcc': '6b0a046a', 'avr': 'b1eacb10'}
 * status: explained: SDCC alone differs; the AVR, whose C is ours, agrees with all four of our option sets
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 118 -o /tmp/campaign-feq9ob_w/p118.c
 * Seed:      118
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
struct S0 {
   uint8_t  f0;
   uint32_t  f1;
   const int32_t  f2;
   const volatile int32_t  f3;
};

struct S1 {
   const uint32_t  f0;
   uint32_t  f1;
   volatile uint8_t  f2;
};

/* --- GLOBAL VARIABLES --- */
static int32_t g_3 = 0xD3F46721;
static int32_t g_5 = 1;
static uint8_t g_31 = 0x55;
static uint32_t g_32 = 0x1C0A9C5A;
static int16_t g_34[2][3] = {{4,4,4},{0x1589,0x1589,0x1589}};
static struct S1 g_47[3][1] = {{{1U,8U,249U}},{{1U,8U,249U}},{{1U,8U,249U}}};
static uint32_t g_50[2][3] = {{0U,4294967291U,0U},{0U,4294967291U,0U}};
static int8_t g_51 = 0xBC;
static volatile struct S0 g_55 = {1U,0U,0,-2};/* VOLATILE GLOBAL g_55 */
static struct S1 *g_66 = &g_47[0][0];
static struct S1 ** volatile g_65[2][4][4] = {{{&g_66,&g_66,&g_66,&g_66},{&g_66,&g_66,(void*)0,&g_66},{&g_66,&g_66,&g_66,&g_66},{(void*)0,&g_66,&g_66,&g_66}},{{(void*)0,(void*)0,&g_66,&g_66},{&g_66,&g_66,(void*)0,&g_66},{&g_66,(void*)0,&g_66,(void*)0},{&g_66,(void*)0,&g_66,&g_66}}};
static struct S1 ** const  volatile g_67 = (void*)0;/* VOLATILE GLOBAL g_67 */
static uint8_t g_70 = 0x2C;
static int32_t *g_78 = (void*)0;
static int32_t ** volatile g_77 = &g_78;/* VOLATILE GLOBAL g_77 */
static int32_t **g_81 = (void*)0;
static int32_t *** const  volatile g_80[3][1][1] = {{{&g_81}},{{&g_81}},{{&g_81}}};
static struct S1 g_83[2] = {{0x14FE20FE,0x55878DFE,0x54},{0x14FE20FE,0x55878DFE,0x54}};
static volatile int32_t g_90 = 0x79A3785E;/* VOLATILE GLOBAL g_90 */
static uint8_t *g_95 = &g_31;
static uint8_t * const *g_94 = &g_95;
static uint8_t * const ** volatile g_96 = &g_94;/* VOLATILE GLOBAL g_96 */
static volatile struct S1 g_132 = {4U,4294967291U,0xAE};/* VOLATILE GLOBAL g_132 */
static uint32_t *g_147 = &g_50[1][1];
static uint32_t **g_146 = &g_147;
static uint32_t *** volatile g_145[4] = {&g_146,&g_146,&g_146,&g_146};


/* --- FORWARD DECLARATIONS --- */
static int8_t  func_1(void);
static int32_t  func_9(uint16_t  p_10, int32_t * p_11, uint32_t  p_12, uint16_t  p_13);
static uint16_t  func_14(int32_t * p_15, int8_t  p_16);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_3 g_5 g_31 g_47 g_51 g_55 g_32 g_34 g_50 g_77 g_78 g_83 g_94 g_96 g_95 g_90 g_132 g_146 g_147 g_70 g_66
 * writes: g_3 g_32 g_34 g_5 g_50 g_51 g_66 g_70 g_78 g_94 g_31
 */
static int8_t  func_1(void)
{ /* block id: 0 */
    uint32_t l_2[1][2];
    uint16_t l_6 = 0x1DFE;
    int32_t *l_23[3];
    int32_t **l_82 = &g_78;
    uint32_t l_91 = 4294967295U;
    uint16_t l_97 = 0x9DC6;
    int32_t l_103 = 0xA90E8D41;
    int16_t l_115 = 5;
    uint16_t l_140 = 65528U;
    uint8_t l_152 = 0x18;
    int i, j;
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 2; j++)
            l_2[i][j] = 1U;
    }
    for (i = 0; i < 3; i++)
        l_23[i] = &g_3;
    for (g_3 = 0; (g_3 >= 0); g_3 -= 1)
    { /* block id: 3 */
        int32_t *l_4[1][1];
        uint8_t *l_30[1][4][2] = {{{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0}}};
        int16_t *l_33[3];
        int i, j, k;
        for (i = 0; i < 1; i++)
        {
            for (j = 0; j < 1; j++)
                l_4[i][j] = &g_5;
        }
        for (i = 0; i < 3; i++)
            l_33[i] = (void*)0;
        --l_6;
        if (g_5)
            continue;
        g_70 = func_9(func_14(l_4[0][0], (safe_lshift_func_uint16_t_u_s((((safe_mod_func_uint16_t_u_u((safe_add_func_uint8_t_u_u((((l_23[2] != (void*)0) , ((g_34[0][2] = (safe_div_func_uint8_t_u_u((g_32 = (safe_div_func_uint32_t_u_u((safe_rshift_func_uint8_t_u_s(255U, 2)), 0xDEDFC3E8))), g_5))) , 0x2B)) < g_3), g_31)), 0x9F41)) | g_3) != 4294967295U), g_3))), &g_3, g_47[0][0].f1, g_47[0][0].f0);
        for (g_32 = 0; (g_32 <= 0); g_32 += 1)
        { /* block id: 26 */
            uint32_t l_87 = 4294967295U;
            int i, j;
            if (l_2[g_32][(g_32 + 1)])
            { /* block id: 27 */
                volatile int32_t l_76 = (-5);/* VOLATILE GLOBAL l_76 */
                l_76 = ((g_51 , (+(safe_mul_func_uint16_t_u_u(65535U, (safe_sub_func_uint8_t_u_u((((l_2[g_32][(g_32 + 1)] > 6) != g_47[0][0].f0) | l_2[g_32][(g_32 + 1)]), g_50[1][2])))))) , g_55.f0);
            }
            else
            { /* block id: 29 */
                (*g_77) = &g_3;
                if ((*g_78))
                    break;
            }
            if (l_2[g_32][(g_32 + 1)])
            { /* block id: 33 */
                int32_t ** const l_79 = &l_23[2];
                l_82 = l_79;
                g_5 |= ((g_83[0] , (g_55 , (safe_sub_func_uint32_t_u_u(0x7F7088E2, (0xFB991B7F >= l_2[g_32][(g_32 + 1)]))))) != 65535U);
            }
            else
            { /* block id: 36 */
                int32_t l_86 = 1;
                int32_t l_88 = 0x7204C5B3;
                int32_t l_89 = 0x9FAD1A43;
                l_86 |= l_2[g_32][(g_32 + 1)];
                l_89 = (l_88 |= l_87);
            }
        }
    }
    --l_91;
    (*g_96) = g_94;
    for (g_51 = 0; (g_51 <= 1); g_51 += 1)
    { /* block id: 47 */
        int8_t l_102 = 0;
        int32_t ***l_111 = (void*)0;
        int32_t ***l_112 = (void*)0;
        int32_t ***l_113 = &l_82;
        uint16_t *l_114 = &l_6;
        int32_t l_133[4];
        int32_t l_135 = 0x24F2121E;
        int32_t l_136 = 1;
        int32_t l_137 = (-1);
        int32_t l_139 = (-1);
        uint32_t **l_150[4][1][4] = {{{&g_147,&g_147,&g_147,&g_147}},{{&g_147,&g_147,&g_147,&g_147}},{{&g_147,&g_147,&g_147,&g_147}},{{&g_147,&g_147,&g_147,&g_147}}};
        int16_t l_151 = 0x4C01;
        int i, j, k;
        for (i = 0; i < 4; i++)
            l_133[i] = 1;
        l_103 = (l_97 != (safe_rshift_func_uint8_t_u_u((safe_add_func_int32_t_s_s((((void*)0 != &g_34[1][2]) ^ ((**g_94) = l_102)), g_83[0].f1)), 3)));
        if ((((**g_94) && (*g_95)) >= (((~(safe_sub_func_uint16_t_u_u((((*l_114) = ((safe_add_func_int8_t_s_s(((((*l_113) = &l_23[2]) == (g_5 , &l_23[2])) >= g_31), g_32)) ^ 0U)) != 0x7148), (-5)))) & g_90) , l_115)))
        { /* block id: 52 */
            uint32_t l_116 = 8U;
            uint16_t *l_129 = &l_97;
            uint32_t *l_130 = &g_50[1][2];
            uint32_t *l_131 = &l_2[0][0];
            ++l_116;
            (**l_82) &= (0xB1292475 >= (safe_mul_func_int8_t_s_s(((((0 >= (((l_116 >= ((*l_131) = ((*l_130) ^= (safe_lshift_func_uint16_t_u_s((safe_div_func_uint16_t_u_u((safe_mul_func_int8_t_s_s((safe_add_func_uint16_t_u_u(((*l_129) = ((*l_114) ^= 0xF8FB)), g_47[0][0].f1)), 0x36)), 0x7E95)), 8))))) , g_132) , 1)) < g_5) || l_116) , 0x6F), 0x9C)));
        }
        else
        { /* block id: 59 */
            int8_t l_134 = 0;
            int32_t l_138 = 6;
            uint32_t *l_144 = &g_50[1][2];
            uint32_t **l_143 = &l_144;
            uint32_t ***l_148 = (void*)0;
            uint32_t ***l_149 = (void*)0;
            ++l_140;
            l_150[0][0][2] = l_143;
        }
        (***l_113) = ((**g_146) == 0xE512B8E9);
        --l_152;
        for (g_70 = 0; (g_70 <= 1); g_70 += 1)
        { /* block id: 67 */
            int16_t l_155 = 0xD25B;
            (***l_113) = l_155;
            if ((**l_82))
                continue;
            (***l_113) = (((*g_66) , (**g_146)) && (((*l_114) = g_47[0][0].f0) > ((safe_sub_func_int8_t_s_s((safe_div_func_uint16_t_u_u((((((l_155 , (***l_113)) & l_155) != 4) ^ l_155) & 1U), (***l_113))), (*g_95))) & g_83[0].f1)));
            for (l_135 = 1; (l_135 >= 0); l_135 -= 1)
            { /* block id: 74 */
                return g_34[1][1];
            }
        }
    }
    return g_55.f2;
}


/* ------------------------------------------ */
/* 
 * reads :
 * writes: g_66
 */
static int32_t  func_9(uint16_t  p_10, int32_t * p_11, uint32_t  p_12, uint16_t  p_13)
{ /* block id: 20 */
    struct S1 **l_68 = &g_66;
    int32_t l_69 = 0x97289F16;
    (*l_68) = &g_47[0][0];
    return l_69;
}


/* ------------------------------------------ */
/* 
 * reads : g_5 g_47 g_3 g_51 g_55 g_32 g_34
 * writes: g_5 g_50 g_51
 */
static uint16_t  func_14(int32_t * p_15, int8_t  p_16)
{ /* block id: 8 */
    int16_t l_44 = 0xA501;
    int16_t *l_54 = (void*)0;
    int16_t *l_56 = (void*)0;
    int16_t *l_57 = &l_44;
    for (g_5 = 0; (g_5 <= (-6)); g_5--)
    { /* block id: 11 */
        int32_t *l_48 = &g_3;
        uint32_t *l_49 = &g_50[1][2];
        g_51 &= (safe_add_func_uint8_t_u_u((((+(safe_mod_func_uint32_t_u_u(((*l_49) = (safe_sub_func_uint32_t_u_u(l_44, (safe_lshift_func_uint8_t_u_s((p_15 == (g_47[0][0] , l_48)), p_16))))), g_3))) != p_16) ^ 0x75BB799E), p_16));
    }
    (*p_15) ^= ((safe_div_func_int16_t_s_s(((*l_57) = (((l_54 = &g_34[1][2]) == (void*)0) , ((((&g_34[1][0] != &g_34[0][2]) , g_55) , 0xD226F84B) == p_16))), g_32)) & 0);
    (*p_15) = (g_34[0][2] > (((!(safe_rshift_func_int8_t_s_s(l_44, 4))) != ((safe_lshift_func_int8_t_s_s(l_44, (safe_mul_func_uint8_t_u_u(p_16, l_44)))) > l_44)) || 0x69));
    return p_16;
}




/* ---------------------------------------- */
int main (void)
{
    int i, j, k;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_3, "g_3", print_hash_value);
    transparent_crc(g_5, "g_5", print_hash_value);
    transparent_crc(g_31, "g_31", print_hash_value);
    transparent_crc(g_32, "g_32", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_34[i][j], "g_34[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_47[i][j].f0, "g_47[i][j].f0", print_hash_value);
            transparent_crc(g_47[i][j].f1, "g_47[i][j].f1", print_hash_value);
            transparent_crc(g_47[i][j].f2, "g_47[i][j].f2", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_50[i][j], "g_50[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_51, "g_51", print_hash_value);
    transparent_crc(g_55.f0, "g_55.f0", print_hash_value);
    transparent_crc(g_55.f1, "g_55.f1", print_hash_value);
    transparent_crc(g_55.f2, "g_55.f2", print_hash_value);
    transparent_crc(g_55.f3, "g_55.f3", print_hash_value);
    transparent_crc(g_70, "g_70", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_83[i].f0, "g_83[i].f0", print_hash_value);
        transparent_crc(g_83[i].f1, "g_83[i].f1", print_hash_value);
        transparent_crc(g_83[i].f2, "g_83[i].f2", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_90, "g_90", print_hash_value);
    transparent_crc(g_132.f0, "g_132.f0", print_hash_value);
    transparent_crc(g_132.f1, "g_132.f1", print_hash_value);
    transparent_crc(g_132.f2, "g_132.f2", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 1
breakdown:
   depth: 0, occurrence: 38
   depth: 1, occurrence: 4
XXX total union variables: 0

XXX max expression depth: 21
breakdown:
   depth: 1, occurrence: 44
   depth: 2, occurrence: 8
   depth: 6, occurrence: 1
   depth: 7, occurrence: 1
   depth: 8, occurrence: 2
   depth: 10, occurrence: 1
   depth: 11, occurrence: 1
   depth: 13, occurrence: 1
   depth: 14, occurrence: 1
   depth: 18, occurrence: 1
   depth: 21, occurrence: 1

XXX total number of pointers: 39

XXX times a variable address is taken: 52
XXX times a pointer is dereferenced on RHS: 10
breakdown:
   depth: 1, occurrence: 4
   depth: 2, occurrence: 4
   depth: 3, occurrence: 2
XXX times a pointer is dereferenced on LHS: 19
breakdown:
   depth: 1, occurrence: 14
   depth: 2, occurrence: 2
   depth: 3, occurrence: 3
XXX times a pointer is compared with null: 2
XXX times a pointer is compared with address of another variable: 0
XXX times a pointer is compared with another pointer: 1
XXX times a pointer is qualified to be dereferenced: 643

XXX max dereference level: 3
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 31
   level: 2, occurrence: 14
   level: 3, occurrence: 5
XXX number of pointers point to pointers: 19
XXX number of pointers point to scalars: 19
XXX number of pointers point to structs: 1
XXX percent of pointers has null in alias set: 30.8
XXX average alias set size: 1.18

XXX times a non-volatile is read: 95
XXX times a non-volatile is write: 67
XXX times a volatile is read: 6
XXX    times read thru a pointer: 0
XXX times a volatile is write: 3
XXX    times written thru a pointer: 0
XXX times a volatile is available for access: 567
XXX percentage of non-volatile access: 94.7

XXX forward jumps: 0
XXX backward jumps: 0

XXX stmts: 39
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 11
   depth: 1, occurrence: 10
   depth: 2, occurrence: 10
   depth: 3, occurrence: 8

XXX percentage a fresh-made variable is used: 17.6
XXX percentage an existing variable is used: 82.4
********************* end of statistics **********************/

