/* Kept by tests/diff/campaign.py: csmith seed 616 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': 'c422e3a3', 'kz8 -no': 'c422e3a3', 'kz8 -o-f4': 'c422e3a3', 'kz8 +split': 'c422e3a3', 'sdcc': 'bff0a93f', 'avr': '(not compared: a union read through another member sees the other byte order)'}
 * status: explained: SDCC alone differs (bff0a93f); the AVR, whose C is ours, agrees with all four of our
 * option sets (its unions are read through the member written)
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 616 -o /tmp/campaign-cwsv6qry/p616.c
 * Seed:      616
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
union U0 {
   int16_t  f0;
};

/* --- GLOBAL VARIABLES --- */
static int8_t g_9 = 0;
static union U0 g_13[4][2][1] = {{{{0x4DBB}},{{0x0785}}},{{{0x0785}},{{0x4DBB}}},{{{0x0785}},{{0x0785}}},{{{0x4DBB}},{{0x0785}}}};
static int32_t g_15 = (-1);
static uint32_t g_18[4] = {1U,1U,1U,1U};
static int32_t g_26[1] = {1};
static volatile uint32_t *g_59 = (void*)0;
static volatile uint32_t **g_58[2] = {&g_59,&g_59};
static volatile uint32_t *** volatile g_60 = &g_58[0];/* VOLATILE GLOBAL g_60 */
static uint32_t g_63 = 0x1FB129D7;
static const volatile union U0 g_71 = {0};/* VOLATILE GLOBAL g_71 */
static const volatile union U0 *g_70 = &g_71;
static const volatile union U0 ** const g_69[3] = {&g_70,&g_70,&g_70};
static const volatile union U0 ** const *g_68 = &g_69[1];
static int32_t *g_79 = &g_15;
static int32_t **g_78 = &g_79;
static int32_t ***g_77 = &g_78;
static int32_t *g_83 = &g_26[0];
static int32_t ** volatile g_82[3][4][2] = {{{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83}},{{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83}},{{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83},{&g_83,&g_83}}};
static int32_t g_90 = 8;
static int32_t g_92 = 0x23BFC9F3;
static int32_t * volatile g_91 = &g_92;/* VOLATILE GLOBAL g_91 */
static uint8_t g_96 = 0U;
static uint32_t * const g_106 = &g_18[0];
static uint32_t * const *g_105 = &g_106;
static uint32_t * const **g_104[1][1][2] = {{{&g_105,&g_105}}};
static volatile int8_t g_109[3][3] = {{0x77,8,(-9)},{8,(-9),(-9)},{8,(-9),(-9)}};
static union U0 *g_118 = (void*)0;
static union U0 **g_117[1] = {&g_118};
static union U0 *** const  volatile g_116 = &g_117[0];/* VOLATILE GLOBAL g_116 */


/* --- FORWARD DECLARATIONS --- */
static int16_t  func_1(void);
static int8_t  func_5(int32_t  p_6);
static int32_t  func_10(uint32_t  p_11, int32_t  p_12);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_9 g_13 g_15 g_26 g_18 g_58 g_60 g_63 g_68 g_77 g_13.f0 g_91 g_90 g_83 g_96 g_116 g_109 g_78 g_79 g_59 g_92
 * writes: g_15 g_18 g_26 g_9 g_58 g_63 g_68 g_90 g_92 g_96 g_104 g_117 g_83
 */
static int16_t  func_1(void)
{ /* block id: 0 */
    uint8_t l_4[1][3][3] = {{{0x01,0xC3,0x01},{0x01,0xC3,0x01},{0x01,0xC3,0x01}}};
    int32_t *l_14 = &g_15;
    int32_t l_16 = 0x0AB227D3;
    uint32_t *l_17 = &g_18[0];
    int32_t l_110[4][2] = {{4,4},{4,4},{4,4},{4,4}};
    uint32_t l_111 = 0x512F4ECB;
    union U0 *l_115 = &g_13[2][1][0];
    union U0 **l_114 = &l_115;
    int16_t l_136 = (-1);
    int32_t **l_140 = &g_83;
    union U0 **l_151 = &l_115;
    int32_t l_181 = (-6);
    int16_t l_182 = 0x16B0;
    uint8_t l_184 = 6U;
    int32_t *l_189[3][1][2] = {{{(void*)0,(void*)0}},{{(void*)0,(void*)0}},{{(void*)0,(void*)0}}};
    int i, j, k;
    if (((safe_div_func_uint16_t_u_u(((l_4[0][1][1] == func_5(((*l_14) = (safe_sub_func_int8_t_s_s(g_9, ((func_10(((*l_17) = (l_16 &= ((g_13[2][1][0] , ((*l_14) = l_4[0][0][1])) , g_9))), l_4[0][2][1]) && l_4[0][1][1]) <= g_26[0])))))) < (-5)), l_4[0][1][1])) , 1))
    { /* block id: 54 */
        int32_t *l_107 = (void*)0;
        int32_t *l_108[4];
        int16_t *l_121[2];
        const int32_t *l_138 = &l_110[0][0];
        const int32_t **l_137 = &l_138;
        int i;
        for (i = 0; i < 4; i++)
            l_108[i] = &g_90;
        for (i = 0; i < 2; i++)
            l_121[i] = &g_13[2][1][0].f0;
        l_111--;
        (*g_116) = l_114;
        if ((safe_add_func_uint32_t_u_u(g_9, ((l_16 ^= 1) & ((-9) < (~((((l_110[2][0] != l_4[0][1][1]) & 0xC5361ACF) >= l_110[0][1]) , g_18[0])))))))
        { /* block id: 58 */
            uint32_t l_135 = 4U;
            (*g_83) = (((safe_mul_func_int16_t_s_s((safe_rshift_func_uint8_t_u_u((safe_mul_func_int16_t_s_s((((safe_add_func_uint8_t_u_u((safe_add_func_int16_t_s_s(g_9, (g_96 || (safe_sub_func_uint16_t_u_u(l_4[0][1][1], (g_109[0][2] <= l_135)))))), l_111)) , (void*)0) != &l_135), l_136)), 5)), 0)) ^ g_18[1]) > l_136);
        }
        else
        { /* block id: 60 */
            int32_t l_141[1][2][1];
            int i, j, k;
            for (i = 0; i < 1; i++)
            {
                for (j = 0; j < 2; j++)
                {
                    for (k = 0; k < 1; k++)
                        l_141[i][j][k] = (-6);
                }
            }
            for (l_16 = 0; (l_16 <= 3); l_16 += 1)
            { /* block id: 63 */
                const int32_t ***l_139 = &l_137;
                int32_t l_142[2][3] = {{0xE64DF401,0xE64DF401,0xE64DF401},{0xE1A2211D,0xE1A2211D,0xE1A2211D}};
                int i, j;
                l_141[0][0][0] = ((((*l_139) = l_137) != l_140) ^ 0x56);
                l_142[0][2] = l_141[0][0][0];
            }
        }
    }
    else
    { /* block id: 69 */
        uint32_t l_149 = 0xDF6E144B;
        uint8_t l_162 = 0x6E;
        int32_t *l_169 = &g_92;
        union U0 * const ***l_173 = (void*)0;
        union U0 * const ****l_172 = &l_173;
        int32_t l_176[3][4] = {{0xD1606331,(-2),0xD1606331,0x2E1585BB},{0xD1606331,0x2E1585BB,0x2E1585BB,0xD1606331},{1,0x2E1585BB,0x960B7E2C,0x2E1585BB}};
        int i, j;
        for (g_63 = 0; (g_63 > 35); g_63 = safe_add_func_int16_t_s_s(g_63, 6))
        { /* block id: 72 */
            int32_t l_150 = (-5);
            union U0 **l_152 = &g_118;
            int32_t l_153 = 0x2D1F4F54;
            int32_t *l_154 = &l_153;
            int32_t *l_155 = &l_110[2][1];
            int32_t *l_156 = &g_26[0];
            int32_t *l_157 = &g_26[0];
            int32_t *l_158 = &g_26[0];
            int32_t *l_159 = &l_110[2][0];
            int32_t *l_160 = &l_16;
            int32_t *l_161[1][1][1];
            uint32_t *l_167 = &l_111;
            int i, j, k;
            for (i = 0; i < 1; i++)
            {
                for (j = 0; j < 1; j++)
                {
                    for (k = 0; k < 1; k++)
                        l_161[i][j][k] = (void*)0;
                }
            }
            (**l_140) = (((g_109[2][0] == (safe_div_func_int8_t_s_s((g_96 , (((l_150 = (safe_lshift_func_int8_t_s_s(l_149, 7))) , l_151) == l_152)), 3U))) == g_90) | l_153);
            --l_162;
            for (l_136 = 0; (l_136 <= 1); l_136 += 1)
            { /* block id: 78 */
                uint8_t *l_168 = &g_96;
                int i, j;
                (*l_156) = (l_110[(l_136 + 2)][l_136] > (((safe_lshift_func_uint8_t_u_u(((((((*g_78) != (**g_77)) == ((*l_168) = ((**g_60) != l_167))) && 1) && l_110[(l_136 + 2)][l_136]) & (*g_83)), 3)) < l_110[(l_136 + 2)][l_136]) == g_15));
                (*l_140) = l_169;
                (*l_140) = (*l_140);
            }
        }
        for (g_9 = (-8); (g_9 >= 9); g_9++)
        { /* block id: 87 */
            int8_t l_174 = 0x6A;
            int32_t *l_175 = &g_26[0];
            int32_t *l_177 = &g_26[0];
            int32_t *l_178 = (void*)0;
            int32_t *l_179 = &g_90;
            int32_t *l_180[3];
            int32_t l_183 = 0xD59EA4EB;
            int i;
            for (i = 0; i < 3; i++)
                l_180[i] = (void*)0;
            l_172 = (void*)0;
            if (l_174)
                break;
            if ((*g_83))
                continue;
            ++l_184;
        }
        for (l_181 = 0; (l_181 < 24); l_181 = safe_add_func_uint32_t_u_u(l_181, 7))
        { /* block id: 95 */
            return (*l_169);
        }
    }
    (*l_140) = l_189[1][0][1];
    return g_90;
}


/* ------------------------------------------ */
/* 
 * reads : g_26 g_9 g_18 g_15 g_58 g_60 g_63 g_68 g_77 g_13.f0 g_91 g_90 g_83 g_96
 * writes: g_26 g_15 g_9 g_58 g_63 g_68 g_90 g_92 g_96 g_104
 */
static int8_t  func_5(int32_t  p_6)
{ /* block id: 18 */
    int32_t *l_34 = (void*)0;
    int32_t **l_33 = &l_34;
    int32_t ***l_32 = &l_33;
    int32_t *l_37 = &g_26[0];
    uint32_t *l_103 = &g_18[1];
    uint32_t * const *l_102 = &l_103;
    uint32_t * const **l_101 = &l_102;
    (*l_32) = (void*)0;
lbl_99:
    (*l_37) &= (safe_lshift_func_uint16_t_u_u(p_6, 4));
    for (g_15 = (-26); (g_15 >= (-4)); ++g_15)
    { /* block id: 23 */
        int32_t ***l_44 = &l_33;
        int32_t l_48 = 0x8D33F623;
        for (g_9 = 0; (g_9 <= (-3)); --g_9)
        { /* block id: 26 */
            int32_t ***l_80 = &g_78;
            uint32_t l_81 = 0x7822E843;
            if ((safe_div_func_uint32_t_u_u((((((void*)0 != l_44) < ((safe_rshift_func_uint8_t_u_s((g_9 <= g_18[3]), 4)) <= g_18[0])) , 0x5C) ^ p_6), g_15)))
            { /* block id: 27 */
                const uint8_t l_57 = 0U;
                if (p_6)
                    break;
                (*l_37) |= ((~(l_48 > (0xA8 <= p_6))) == (safe_add_func_int8_t_s_s((safe_lshift_func_int8_t_s_u(((safe_rshift_func_uint16_t_u_u((((safe_rshift_func_int8_t_s_u(g_18[1], 7)) , 0xD0E1) || 0x0B9A), p_6)) != g_15), l_57)), 0x30)));
            }
            else
            { /* block id: 30 */
                uint32_t *l_62 = &g_63;
                union U0 *l_66 = &g_13[2][1][0];
                union U0 **l_67 = &l_66;
                const volatile union U0 ** const **l_72 = &g_68;
                (*g_60) = g_58[0];
                (*l_67) = ((!((*l_62)--)) , l_66);
                (*l_72) = g_68;
            }
            (*l_37) = (*l_37);
            if (((*l_37) = (safe_div_func_int8_t_s_s(((safe_rshift_func_int16_t_s_u((((p_6 == 255U) <= (((((l_80 = g_77) != &l_33) != 1) , l_81) ^ g_15)) , 0x205C), 7)) && g_15), (-1)))))
            { /* block id: 39 */
                int32_t **l_84 = &l_37;
                (*l_84) = &g_26[0];
            }
            else
            { /* block id: 41 */
                int32_t *l_89 = &g_90;
                uint8_t *l_95 = &g_96;
                int32_t l_100[4][2][3];
                int i, j, k;
                for (i = 0; i < 4; i++)
                {
                    for (j = 0; j < 2; j++)
                    {
                        for (k = 0; k < 3; k++)
                            l_100[i][j][k] = 0xB2AA8116;
                    }
                }
                (*g_91) = (((safe_unary_minus_func_uint32_t_u(g_18[2])) <= (safe_add_func_uint8_t_u_u(((!l_48) == (8 <= (((((*l_89) = ((*l_37) = ((*l_37) , l_81))) | 0xFF75AEE6) > g_13[2][1][0].f0) && 0x3E3F5A7A))), 0xA8))) || 1U);
                (*g_83) = ((((((*l_95) = (safe_rshift_func_int16_t_s_s((l_81 >= (p_6 <= 0x113D487E)), 3))) > ((safe_lshift_func_int16_t_s_u((((g_18[0] == p_6) == (*l_37)) ^ p_6), 4)) , p_6)) , g_90) , g_18[0]) & p_6);
                if (p_6)
                    goto lbl_99;
                if (l_100[1][1][1])
                    continue;
            }
            g_104[0][0][0] = l_101;
        }
    }
    return g_96;
}


/* ------------------------------------------ */
/* 
 * reads : g_15 g_26
 * writes: g_15
 */
static int32_t  func_10(uint32_t  p_11, int32_t  p_12)
{ /* block id: 4 */
    int32_t *l_25 = &g_26[0];
    int32_t *l_27[1][1];
    int8_t l_28 = 0xDE;
    uint32_t l_29 = 4294967288U;
    int i, j;
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 1; j++)
            l_27[i][j] = &g_26[0];
    }
    for (g_15 = 27; (g_15 >= 2); --g_15)
    { /* block id: 7 */
        int32_t l_23 = 0x0EBBD485;
        int32_t *l_24[2];
        int i;
        for (i = 0; i < 2; i++)
            l_24[i] = (void*)0;
        for (p_12 = 0; (p_12 <= 14); p_12 = safe_add_func_int32_t_s_s(p_12, 1))
        { /* block id: 10 */
            return p_12;
        }
        p_12 |= l_23;
    }
    ++l_29;
    return (*l_25);
}




/* ---------------------------------------- */
int main (void)
{
    int i, j, k;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_9, "g_9", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 2; j++)
        {
            for (k = 0; k < 1; k++)
            {
                transparent_crc(g_13[i][j][k].f0, "g_13[i][j][k].f0", print_hash_value);
                if (print_hash_value) printf("index = [%d][%d][%d]\n", i, j, k);

            }
        }
    }
    transparent_crc(g_15, "g_15", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        transparent_crc(g_18[i], "g_18[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    for (i = 0; i < 1; i++)
    {
        transparent_crc(g_26[i], "g_26[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_63, "g_63", print_hash_value);
    transparent_crc(g_71.f0, "g_71.f0", print_hash_value);
    transparent_crc(g_90, "g_90", print_hash_value);
    transparent_crc(g_92, "g_92", print_hash_value);
    transparent_crc(g_96, "g_96", print_hash_value);
    for (i = 0; i < 3; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_109[i][j], "g_109[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 0
breakdown:
   depth: 0, occurrence: 45
XXX total union variables: 1

XXX max expression depth: 17
breakdown:
   depth: 1, occurrence: 53
   depth: 2, occurrence: 10
   depth: 3, occurrence: 1
   depth: 4, occurrence: 1
   depth: 9, occurrence: 2
   depth: 10, occurrence: 1
   depth: 11, occurrence: 1
   depth: 12, occurrence: 2
   depth: 13, occurrence: 2
   depth: 14, occurrence: 1
   depth: 17, occurrence: 1

XXX total number of pointers: 69

XXX times a variable address is taken: 66
XXX times a pointer is dereferenced on RHS: 11
breakdown:
   depth: 1, occurrence: 9
   depth: 2, occurrence: 2
XXX times a pointer is dereferenced on LHS: 27
breakdown:
   depth: 1, occurrence: 26
   depth: 2, occurrence: 1
XXX times a pointer is compared with null: 1
XXX times a pointer is compared with address of another variable: 2
XXX times a pointer is compared with another pointer: 0
XXX times a pointer is qualified to be dereferenced: 1088

XXX max dereference level: 2
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 70
   level: 2, occurrence: 6
XXX number of pointers point to pointers: 28
XXX number of pointers point to scalars: 37
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 18.8
XXX average alias set size: 1.14

XXX times a non-volatile is read: 120
XXX times a non-volatile is write: 74
XXX times a volatile is read: 3
XXX    times read thru a pointer: 0
XXX times a volatile is write: 3
XXX    times written thru a pointer: 0
XXX times a volatile is available for access: 117
XXX percentage of non-volatile access: 97

XXX forward jumps: 0
XXX backward jumps: 1

XXX stmts: 49
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 10
   depth: 1, occurrence: 9
   depth: 2, occurrence: 15
   depth: 3, occurrence: 15

XXX percentage a fresh-made variable is used: 14.2
XXX percentage an existing variable is used: 85.8
********************* end of statistics **********************/

