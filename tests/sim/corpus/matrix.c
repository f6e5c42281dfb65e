/* Small matrix arithmetic: products, transposes, determinants of 3x3
   integer matrices. */
#include "corpus.h"

/* Multiplies two global matrices over four rounds, folding the product and its determinant each
   time. Between rounds one factor is transposed in place and the other gets 3 added on its
   diagonal, so each round depends on the last. */
typedef s16 mat3[3][3];

static void multiply(mat3 a, mat3 b, mat3 out)
{
    u8 i, j, k;
    for (i = 0; i < 3; i++)
        for (j = 0; j < 3; j++) {
            s16 s = 0;
            for (k = 0; k < 3; k++)
                s = (s16)(s + a[i][k] * b[k][j]);
            /* out must be a separate matrix, as a and b are still being read. */
            out[i][j] = s;
        }
}

static void transpose(mat3 a)
{
    u8 i, j;
    /* Starting past the diagonal swaps each pair once; a full scan would undo itself. */
    for (i = 0; i < 3; i++)
        for (j = (u8)(i + 1); j < 3; j++) {
            s16 t = a[i][j];
            a[i][j] = a[j][i];
            a[j][i] = t;
        }
}

static s32 determinant(mat3 m)
{
    return (s32)m[0][0] * ((s32)m[1][1] * m[2][2] - (s32)m[1][2] * m[2][1])
         - (s32)m[0][1] * ((s32)m[1][0] * m[2][2] - (s32)m[1][2] * m[2][0])
         + (s32)m[0][2] * ((s32)m[1][0] * m[2][1] - (s32)m[1][1] * m[2][0]);
}

mat3 a = {{2, -1, 3}, {0, 4, 5}, {-7, 1, 1}};
mat3 b = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
mat3 c;

int main(void)
{
    u8 i, j, round;
    for (round = 0; round < 4; round++) {
        multiply(a, b, c);
        for (i = 0; i < 3; i++)
            for (j = 0; j < 3; j++)
                fold((u16)c[i][j]);
        /* In the first round this is 117 * -3 = -351. */
        fold((u32)determinant(c));
        transpose(b);
        a[round % 3][round % 3] = (s16)(a[round % 3][round % 3] + 3);
    }
    return corpus_result();
}
