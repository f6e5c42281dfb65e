/* Kept by tests/diff/campaign.py: csmith seed 294 (csmith with the options
 * of tests/diff/csmith_diff.py).
 * verdict: DIFFER {'kz8 (default)': '0ff59f8c', 'kz8 -no': '0ff59f8c', 'kz8 -o-f4': '0ff59f8c', 'kz8 +split': '0ff59f8c', 'sdcc': '0f8457f1', 'avr': '0ff59f8c'}
 * status: explained: SDCC alone differs; the AVR, whose C is ours, agrees with all four of our option sets
 */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --no-longlong --no-math64 --no-argc --no-bitfields --no-packed-struct --max-funcs 3 --max-array-len-per-dim 4 --max-struct-fields 4 --max-block-depth 3 --max-expr-complexity 5 --seed 294 -o /tmp/campaign-wqg7q326/p294.c
 * Seed:      294
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
/* --- GLOBAL VARIABLES --- */
static int16_t g_10[4][3][1] = {{{0x289A},{9},{9}},{{0x289A},{9},{9}},{{0x289A},{9},{9}},{{0x289A},{9},{9}}};
static int32_t g_12 = 0x5F0B101A;
static const int32_t *g_31[1] = {&g_12};
static const int32_t * volatile * volatile g_30 = &g_31[0];/* VOLATILE GLOBAL g_30 */
static int32_t *g_42 = &g_12;
static int32_t **g_41 = &g_42;
static uint16_t g_46[1][3] = {{0x8168,0x8168,0x8168}};
static uint8_t g_49 = 0U;
static uint32_t g_51[4][3][3] = {{{0xD714E288,0x3D9D76C1,0x3D9D76C1},{0x3D9D76C1,5U,0x2D45AB60},{1U,3U,0x2D45AB60}},{{0x94FC7BC0,0x2D45AB60,0x3D9D76C1},{0U,0x3D85AA7F,1U},{0x2D45AB60,0x2D45AB60,0x3D85AA7F}},{{0x95A2E206,3U,4294967295U},{0x95A2E206,5U,0U},{0x2D45AB60,0x3D9D76C1,3U}},{{0U,0x95A2E206,0U},{0x165AAE70,5U,1U},{0U,5U,0x95A2E206}}};
static volatile uint32_t g_54[1][3] = {{0xC8506302,0xC8506302,0xC8506302}};
static int32_t g_59 = 4;
static int8_t g_67 = 0x91;
static int8_t g_68 = 1;
static volatile uint16_t g_69 = 0x2AF4;/* VOLATILE GLOBAL g_69 */
static int8_t g_80[1][1] = {{9}};
static volatile int32_t g_87 = 0x63CFC517;/* VOLATILE GLOBAL g_87 */
static int16_t g_89 = 2;
static int16_t g_90 = (-1);
static volatile uint16_t g_101 = 0x1240;/* VOLATILE GLOBAL g_101 */
static volatile int32_t g_120 = 7;/* VOLATILE GLOBAL g_120 */
static volatile uint8_t g_123 = 255U;/* VOLATILE GLOBAL g_123 */
static int8_t g_135 = 8;
static uint32_t g_137[2] = {5U,5U};
static uint32_t g_162 = 4294967295U;
static volatile int32_t g_177 = 0x8AF396E7;/* VOLATILE GLOBAL g_177 */
static volatile uint32_t g_178 = 0x75AD3DD4;/* VOLATILE GLOBAL g_178 */
static int32_t g_204 = 8;
static const int32_t * volatile * const  volatile g_231 = &g_31[0];/* VOLATILE GLOBAL g_231 */
static int32_t g_245 = (-2);
static uint8_t g_246 = 0U;
static volatile uint8_t g_256[2] = {1U,1U};
static uint32_t g_282 = 1U;
static volatile int32_t g_289 = 0x54FF3645;/* VOLATILE GLOBAL g_289 */
static uint32_t g_290 = 4294967289U;
static uint32_t g_294[4][4][2] = {{{4294967289U,0x94DAF0B0},{4294967294U,4294967289U},{0x82277D3F,0x82277D3F},{0x82277D3F,4294967289U}},{{4294967294U,0x94DAF0B0},{4294967289U,0x94DAF0B0},{4294967294U,4294967289U},{0x82277D3F,0x82277D3F}},{{0x82277D3F,4294967289U},{4294967294U,0x94DAF0B0},{4294967289U,0x94DAF0B0},{4294967294U,4294967289U}},{{0x82277D3F,0x82277D3F},{0x82277D3F,4294967289U},{4294967294U,0x94DAF0B0},{4294967289U,0x94DAF0B0}}};
static int8_t *g_317 = &g_68;
static int8_t *g_318 = &g_68;
static int32_t g_330[2][1] = {{0xF1D9DC3E},{0xF1D9DC3E}};
static int16_t g_331 = 0x8F30;
static volatile int8_t g_332 = 0x46;/* VOLATILE GLOBAL g_332 */
static uint32_t g_333 = 0x15999D3E;
static const int32_t * volatile * volatile ** volatile g_336 = (void*)0;/* VOLATILE GLOBAL g_336 */
static const int32_t * volatile * volatile *g_338 = (void*)0;
static const int32_t * volatile * volatile ** volatile g_337[4] = {&g_338,&g_338,&g_338,&g_338};
static volatile uint32_t g_392 = 4294967295U;/* VOLATILE GLOBAL g_392 */
static uint16_t g_412 = 0xFE82;
static volatile int16_t g_423 = 4;/* VOLATILE GLOBAL g_423 */


/* --- FORWARD DECLARATIONS --- */
static uint32_t  func_1(void);
static int32_t * func_3(int32_t  p_4, int32_t * p_5, uint32_t  p_6, uint8_t  p_7, int32_t  p_8);
static uint32_t  func_24(int16_t  p_25, int32_t ** p_26, int32_t ** p_27, const int32_t  p_28, int32_t  p_29);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_10 g_12 g_41 g_290 g_231 g_31 g_68 g_51 g_137 g_90 g_412 g_42 g_59 g_423 g_294 g_67 g_333
 * writes: g_42 g_290 g_333 g_89 g_12 g_59
 */
static uint32_t  func_1(void)
{ /* block id: 0 */
    uint32_t l_2 = 0U;
    int32_t *l_11[3];
    int i;
    for (i = 0; i < 3; i++)
        l_11[i] = &g_12;
    if (l_2)
    { /* block id: 1 */
        uint16_t l_9 = 1U;
        (*g_41) = func_3(((l_9 ^ g_10[2][1][0]) & g_10[0][0][0]), l_11[1], g_10[3][0][0], g_10[2][1][0], g_12);
    }
    else
    { /* block id: 219 */
        uint32_t *l_410[3][3] = {{&g_162,&g_162,&g_162},{&g_290,&g_290,&g_290},{&g_162,&g_162,&g_162}};
        int32_t l_413[2][1];
        uint32_t l_437 = 0x737E826E;
        int8_t **l_440 = &g_317;
        int i, j;
        for (i = 0; i < 2; i++)
        {
            for (j = 0; j < 1; j++)
                l_413[i][j] = (-1);
        }
        for (g_290 = 27; (g_290 <= 50); g_290 = safe_add_func_int32_t_s_s(g_290, 1))
        { /* block id: 222 */
            const uint16_t l_419 = 65531U;
            uint16_t l_420 = 65535U;
            int16_t l_433 = (-10);
            for (g_333 = 0; (g_333 > 21); g_333 = safe_add_func_uint16_t_u_u(g_333, 5))
            { /* block id: 225 */
                uint32_t *l_409 = &g_294[3][1][0];
                int16_t *l_411[1][4][2];
                uint8_t l_414 = 8U;
                int i, j, k;
                for (i = 0; i < 1; i++)
                {
                    for (j = 0; j < 4; j++)
                    {
                        for (k = 0; k < 2; k++)
                            l_411[i][j][k] = (void*)0;
                    }
                }
                (**g_41) = ((**g_231) != ((((0U && ((safe_mul_func_int16_t_s_s((g_89 = (safe_lshift_func_int8_t_s_u((g_68 == (((l_410[0][1] = l_409) == (void*)0) , 0x87)), 2))), g_51[0][0][2])) && g_137[0])) > g_90) ^ g_412) < 0x1B));
                --l_414;
            }
            for (g_59 = 24; (g_59 > 19); g_59 = safe_sub_func_int8_t_s_s(g_59, 7))
            { /* block id: 233 */
                uint8_t l_428[3];
                const int32_t * volatile l_434 = &g_12;/* VOLATILE GLOBAL l_434 */
                int i;
                for (i = 0; i < 3; i++)
                    l_428[i] = 0x59;
                (**g_41) &= (l_419 != l_420);
                (**g_41) = (safe_add_func_uint32_t_u_u(g_423, (l_433 = (!(l_413[0][0] == (((+(safe_div_func_int8_t_s_s((((l_428[1] > ((((safe_lshift_func_int16_t_s_s(((((safe_mul_func_uint8_t_u_u((&g_31[0] == (void*)0), (-7))) || g_294[0][3][1]) == l_413[1][0]) != g_67), 10)) == 1U) > 4294967295U) != l_413[1][0])) != l_420) > 0x3A2F60B7), 0x32))) , l_428[0]) ^ g_137[0]))))));
                l_434 = (*g_231);
                (*g_42) = (safe_div_func_int8_t_s_s(l_413[1][0], 0x06));
            }
        }
        (*g_41) = (l_437 , l_11[1]);
        g_59 |= (g_51[0][0][2] , (safe_add_func_int32_t_s_s(((void*)0 == l_440), (g_333 && (*g_42)))));
    }
    return g_10[2][1][0];
}


/* ------------------------------------------ */
/* 
 * reads :
 * writes:
 */
static int32_t * func_3(int32_t  p_4, int32_t * p_5, uint32_t  p_6, uint8_t  p_7, int32_t  p_8)
{ /* block id: 2 */
    uint16_t l_13 = 65533U;
    uint32_t l_19 = 8U;
    int32_t **l_32 = (void*)0;
    int32_t l_91 = 0x8960E8A9;
    uint8_t l_92 = 0x3D;
    int32_t l_95 = 0x1CF223CD;
    int32_t l_96 = 1;
    int32_t l_98 = (-1);
    int32_t *l_126 = (void*)0;
    int32_t *l_150 = (void*)0;
    int32_t *l_176[3];
    uint32_t *l_187[4] = {&g_137[0],&g_137[0],&g_137[0],&g_137[0]};
    uint16_t l_193[2];
    int16_t l_293 = 9;
    int8_t *l_316[1][3];
    const int32_t * volatile * volatile *l_339[4];
    uint8_t l_377[4] = {0U,0U,0U,0U};
    int i, j;
    for (i = 0; i < 3; i++)
        l_176[i] = (void*)0;
    for (i = 0; i < 2; i++)
        l_193[i] = 65535U;
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 3; j++)
            l_316[i][j] = &g_80[0][0];
    }
    for (i = 0; i < 4; i++)
        l_339[i] = &g_30;
    return p_5;
}


/* ------------------------------------------ */
/* 
 * reads : g_30 g_31 g_41 g_10 g_12 g_54 g_69 g_67 g_46 g_51 g_68
 * writes: g_31 g_41 g_46 g_49 g_51 g_54 g_69 g_67 g_59 g_68
 */
static uint32_t  func_24(int16_t  p_25, int32_t ** p_26, int32_t ** p_27, const int32_t  p_28, int32_t  p_29)
{ /* block id: 11 */
    uint32_t l_47 = 1U;
    int16_t l_57 = (-1);
    int32_t l_62 = 0x0179E4C0;
    int32_t l_63 = 8;
    int32_t l_64 = 0x8E81D84C;
    int32_t l_65 = (-5);
    int32_t l_66 = (-4);
    for (p_25 = 1; (p_25 == (-27)); p_25 = safe_sub_func_int32_t_s_s(p_25, 1))
    { /* block id: 14 */
        const int32_t * volatile *l_36 = &g_31[0];
        (*l_36) = (*g_30);
        for (p_29 = (-6); (p_29 <= 9); p_29++)
        { /* block id: 18 */
            int32_t ***l_43 = &g_41;
            uint8_t *l_48 = &g_49;
            if ((((*l_48) = ((p_28 || ((safe_add_func_uint32_t_u_u((&g_31[0] == ((*l_43) = g_41)), (safe_mul_func_int8_t_s_s((g_46[0][2] = ((0x0E98 <= g_10[0][2][0]) == p_29)), l_47)))) > g_10[2][1][0])) & p_25)) == g_10[1][2][0]))
            { /* block id: 22 */
                uint8_t l_50 = 249U;
                int32_t l_52[4] = {(-5),(-5),(-5),(-5)};
                int i;
                if (l_50)
                    break;
                g_51[0][0][2] = (**p_27);
                l_52[1] = l_47;
            }
            else
            { /* block id: 26 */
                int32_t *l_53[2][3] = {{&g_12,&g_12,&g_12},{&g_12,&g_12,&g_12}};
                int i, j;
                g_54[0][2] ^= 0x6068D11A;
            }
        }
    }
    for (p_25 = 0; (p_25 > (-1)); p_25--)
    { /* block id: 33 */
        int32_t *l_58 = &g_59;
        int32_t *l_60 = (void*)0;
        int32_t *l_61[2][2] = {{(void*)0,(void*)0},{(void*)0,(void*)0}};
        int i, j;
        g_69--;
        if ((**p_27))
            continue;
        for (g_67 = 0; (g_67 <= 0); g_67 += 1)
        { /* block id: 38 */
            int i, j;
            (*l_58) = (~g_46[g_67][(g_67 + 1)]);
            if (g_54[g_67][(g_67 + 2)])
            { /* block id: 40 */
                int8_t *l_79 = &g_68;
                int i, j;
                l_66 |= (safe_mul_func_uint16_t_u_u((safe_div_func_int8_t_s_s((g_54[g_67][(g_67 + 1)] && (-1)), ((*l_79) ^= ((p_29 < (safe_div_func_uint8_t_u_u(254U, p_28))) , g_51[3][0][2])))), 0xA9A6));
            }
            else
            { /* block id: 43 */
                if (l_47)
                    break;
            }
        }
    }
    return p_25;
}




/* ---------------------------------------- */
int main (void)
{
    int i, j, k;
    int print_hash_value = 0;
    platform_main_begin();
    crc32_gentab();
    func_1();
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 3; j++)
        {
            for (k = 0; k < 1; k++)
            {
                transparent_crc(g_10[i][j][k], "g_10[i][j][k]", print_hash_value);
                if (print_hash_value) printf("index = [%d][%d][%d]\n", i, j, k);

            }
        }
    }
    transparent_crc(g_12, "g_12", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_46[i][j], "g_46[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_49, "g_49", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 3; j++)
        {
            for (k = 0; k < 3; k++)
            {
                transparent_crc(g_51[i][j][k], "g_51[i][j][k]", print_hash_value);
                if (print_hash_value) printf("index = [%d][%d][%d]\n", i, j, k);

            }
        }
    }
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 3; j++)
        {
            transparent_crc(g_54[i][j], "g_54[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_59, "g_59", print_hash_value);
    transparent_crc(g_67, "g_67", print_hash_value);
    transparent_crc(g_68, "g_68", print_hash_value);
    transparent_crc(g_69, "g_69", print_hash_value);
    for (i = 0; i < 1; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_80[i][j], "g_80[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_87, "g_87", print_hash_value);
    transparent_crc(g_89, "g_89", print_hash_value);
    transparent_crc(g_90, "g_90", print_hash_value);
    transparent_crc(g_101, "g_101", print_hash_value);
    transparent_crc(g_120, "g_120", print_hash_value);
    transparent_crc(g_123, "g_123", print_hash_value);
    transparent_crc(g_135, "g_135", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_137[i], "g_137[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_162, "g_162", print_hash_value);
    transparent_crc(g_177, "g_177", print_hash_value);
    transparent_crc(g_178, "g_178", print_hash_value);
    transparent_crc(g_204, "g_204", print_hash_value);
    transparent_crc(g_245, "g_245", print_hash_value);
    transparent_crc(g_246, "g_246", print_hash_value);
    for (i = 0; i < 2; i++)
    {
        transparent_crc(g_256[i], "g_256[i]", print_hash_value);
        if (print_hash_value) printf("index = [%d]\n", i);

    }
    transparent_crc(g_282, "g_282", print_hash_value);
    transparent_crc(g_289, "g_289", print_hash_value);
    transparent_crc(g_290, "g_290", print_hash_value);
    for (i = 0; i < 4; i++)
    {
        for (j = 0; j < 4; j++)
        {
            for (k = 0; k < 2; k++)
            {
                transparent_crc(g_294[i][j][k], "g_294[i][j][k]", print_hash_value);
                if (print_hash_value) printf("index = [%d][%d][%d]\n", i, j, k);

            }
        }
    }
    for (i = 0; i < 2; i++)
    {
        for (j = 0; j < 1; j++)
        {
            transparent_crc(g_330[i][j], "g_330[i][j]", print_hash_value);
            if (print_hash_value) printf("index = [%d][%d]\n", i, j);

        }
    }
    transparent_crc(g_331, "g_331", print_hash_value);
    transparent_crc(g_332, "g_332", print_hash_value);
    transparent_crc(g_333, "g_333", print_hash_value);
    transparent_crc(g_392, "g_392", print_hash_value);
    transparent_crc(g_412, "g_412", print_hash_value);
    transparent_crc(g_423, "g_423", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 0
breakdown:
   depth: 0, occurrence: 134
XXX total union variables: 0

XXX max expression depth: 19
breakdown:
   depth: 1, occurrence: 32
   depth: 2, occurrence: 10
   depth: 5, occurrence: 1
   depth: 8, occurrence: 2
   depth: 13, occurrence: 1
   depth: 14, occurrence: 1
   depth: 19, occurrence: 1

XXX total number of pointers: 83

XXX times a variable address is taken: 95
XXX times a pointer is dereferenced on RHS: 43
breakdown:
   depth: 1, occurrence: 30
   depth: 2, occurrence: 13
XXX times a pointer is dereferenced on LHS: 57
breakdown:
   depth: 1, occurrence: 46
   depth: 2, occurrence: 10
   depth: 3, occurrence: 1
XXX times a pointer is compared with null: 5
XXX times a pointer is compared with address of another variable: 1
XXX times a pointer is compared with another pointer: 3
XXX times a pointer is qualified to be dereferenced: 1211

XXX max dereference level: 4
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 141
   level: 2, occurrence: 71
   level: 3, occurrence: 6
   level: 4, occurrence: 2
XXX number of pointers point to pointers: 28
XXX number of pointers point to scalars: 55
XXX number of pointers point to structs: 0
XXX percent of pointers has null in alias set: 27.7
XXX average alias set size: 1.19

XXX times a non-volatile is read: 305
XXX times a non-volatile is write: 184
XXX times a volatile is read: 34
XXX    times read thru a pointer: 7
XXX times a volatile is write: 13
XXX    times written thru a pointer: 3
XXX times a volatile is available for access: 180
XXX percentage of non-volatile access: 91.2

XXX forward jumps: 2
XXX backward jumps: 3

XXX stmts: 32
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 6
   depth: 1, occurrence: 9
   depth: 2, occurrence: 5
   depth: 3, occurrence: 12

XXX percentage a fresh-made variable is used: 22.7
XXX percentage an existing variable is used: 77.3
********************* end of statistics **********************/

