/* String and memory routines of a small run-time without a library. */
#include "corpus.h"

static u16 str_length(const char *s)
{
    const char *p = s;

    while (*p)
        p++;
    return (u16)(p - s);
}

/* Copies the terminator too, so the target needs the string's length plus one byte. Returns the
   start of the target. */
static char *str_copy(char *to, const char *from)
{
    char *start = to;

    while ((*to++ = *from++) != '\0')
        ;
    return start;
}

static s16 str_compare(const char *a, const char *b)
{
    for (; *a == *b; a++, b++)
        if (*a == '\0')
            return 0;
    /* Compares as unsigned, so characters from 0x80 up sort after ASCII even where char is signed. */
    return (u8)*a < (u8)*b ? -1 : 1;
}

static void mem_set(u8 *p, u8 value, u16 n)
{
    while (n-- != 0)
        *p++ = value;
}

/* Copies forwards when the target lies below the source and backwards when it lies above, so
   overlapping bytes are read before they are overwritten. Moving block to block + 4 needs the
   backward path. */
static void mem_move(u8 *d, const u8 *s, u16 n)
{
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else if (d > s) {
        d += n;
        s += n;
        while (n--)
            *--d = *--s;
    }
}

/* Returns the difference of the first unequal bytes, from -255 to 255, or 0 if all n match. */
static s16 mem_compare(const u8 *x, const u8 *y, u16 n)
{
    while (n != 0) {
        if (*x != *y)
            return (s16)(*x - *y);
        x++, y++, n--;
    }
    return 0;
}

static u8 utoa10(u16 value, char *buffer)
{
    /* A u16 has at most five decimal digits. They arrive lowest first, so 40961 is stored as 16904
       and reversed into the buffer. */
    char digits[6];
    u8 n = 0, i;

    /* The body runs before the test so that 0 still yields one digit. */
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (i = 0; i < n; i++)
        buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return n;
}

static s16 atoi16(const char *s)
{
    s16 sign = 1, value = 0;

    while (*s == ' ')
        s++;
    if (*s == '-' || *s == '+')
        sign = *s++ == '-' ? -1 : 1;
    /* Stops at the first character that is not a digit, so "  -1234x" gives -1234 and a string
       without digits gives 0. */
    while (*s >= '0' && *s <= '9')
        value = (s16)(value * 10 + (*s++ - '0'));
    return (s16)(sign * value);
}

static char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

static const char *str_find(const char *s, char c)
{
    /* The terminator is compared before the loop ends, so searching for '\0' finds the end of the
       string. */
    do {
        if (*s == c)
            return s;
    } while (*s++ != '\0');
    return 0;
}

char text[40];
u8 block[32];

int main(void)
{
    u8 i, n;
    const char *hit;
    str_copy(text, "Embedded strings, 2026!");
    fold(str_length(text));
    for (i = 0; text[i]; i++)
        fold((u8)to_upper(text[i]));
    fold((u16)str_compare(text, "Embedded"));
    fold((u16)str_compare("abc", "abd"));
    fold((u16)str_compare("same", "same"));
    hit = str_find(text, ',');
    fold(hit ? (u16)(hit - text) : 0xFFFF);
    fold(str_find(text, 'Q') == 0);
    mem_set(block, 0xA5, 32);
    for (i = 0; i < 16; i++)
        block[i] = (u8)(i * 3);
    mem_move(block + 4, block, 12);
    mem_move(block, block + 2, 10);
    for (i = 0; i < 32; i++)
        fold(block[i]);
    /* After the two moves block begins 6, 9, so the result is -3, folded as 0xFFFD. */
    fold((u16)mem_compare(block, block + 1, 8));
    n = utoa10(40961, text);
    fold(n);
    fold((u16)atoi16(text));
    fold((u16)atoi16("  -1234x"));
    fold((u16)atoi16("+77"));
    return corpus_result();
}
