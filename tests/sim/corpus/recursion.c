/* Recursive functions: Fibonacci, Ackermann, greatest common divisor,
   towers of Hanoi, a recursive descent sum. */
#include "corpus.h"

/* Exercises single, double and nested self-calls, with results that depend on arguments surviving
   the inner calls. Each recursion shrinks an argument towards a base case. */
static u16 fib(u8 n)
{
    return n < 2 ? n : (u16)(fib((u8)(n - 1)) + fib((u8)(n - 2)));
}

static u16 ack(u16 m, u16 n)
{
    if (m == 0)
        return (u16)(n + 1);
    if (n == 0)
        return ack((u16)(m - 1), 1);
    /* The inner call must finish first, as its result is the outer argument; ack(2, 3) is 9. */
    return ack((u16)(m - 1), ack(m, (u16)(n - 1)));
}

static u32 gcd(u32 a, u32 b)
{
    /* If a < b, the first call just swaps them. */
    return b == 0 ? a : gcd(b, a % b);
}

static u16 moves;

static void hanoi(u8 n, u8 from, u8 to, u8 via)
{
    if (n == 0)
        return;
    hanoi((u8)(n - 1), from, via, to);
    /* The smaller tower is out of the way by now; six discs take 63 moves. */
    moves++;
    fold((u32)from << 8 | to);
    hanoi((u8)(n - 1), via, to, from);
}

static s32 power(s32 base, u8 e)
{
    s32 half;
    if (e == 0)
        return 1;
    half = power(base, (u8)(e / 2));
    return (e & 1) ? half * half * base : half * half;
}

int main(void)
{
    u8 i;
    for (i = 0; i < 16; i++)
        fold(fib(i));
    fold(ack(2, 3));
    fold(ack(3, 3));
    fold(gcd(1071, 462));
    fold(gcd(0x7FFFFFFEUL, 0x3FFFFFFFUL * 2));
    fold(gcd(12345678UL, 87654321UL));
    hanoi(6, 1, 3, 2);
    fold(moves);
    fold((u32)power(-3, 13));
    fold((u32)power(7, 11));
    return corpus_result();
}
