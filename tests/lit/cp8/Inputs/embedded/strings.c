/* String and memory routines of a small run-time without a library. */

unsigned int str_length(const char *s)
{
    const char *p = s;

    while (*p)
        p++;
    return (unsigned int)(p - s);
}

char *str_copy(char *to, const char *from)
{
    char *start = to;

    while ((*to++ = *from++) != '\0')
        ;
    return start;
}

int str_compare(const char *a, const char *b)
{
    for (; *a == *b; a++, b++)
        if (*a == '\0')
            return 0;
    /* Compared as unsigned, so characters from 0x80 up sort after ASCII even where char is signed.
       A string that is a prefix of the other sorts first. */
    return (unsigned char)*a < (unsigned char)*b ? -1 : 1;
}

void *mem_set(void *to, int value, unsigned int n)
{
    unsigned char *p = to;

    while (n-- != 0)
        *p++ = (unsigned char)value;
    return to;
}

void *mem_copy(void *to, const void *from, unsigned int n)
{
    unsigned char *d = to;
    const unsigned char *s = from;

    /* The direction keeps overlapping blocks intact: a lower target is copied upwards, a higher
       one from the end down, so each source byte is read before it is overwritten. Equal addresses
       need no copy. */
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else if (d > s) {
        d += n;
        s += n;
        while (n--)
            *--d = *--s;
    }
    return to;
}

int mem_compare(const void *a, const void *b, unsigned int n)
{
    const unsigned char *x = a, *y = b;

    while (n != 0) {
        if (*x != *y)
            return *x - *y;
        x++, y++, n--;
    }
    return 0;
}

/* Unsigned value to decimal text; returns the number of digits. */
int utoa10(unsigned int value, char *buffer)
{
    /* Enough for the five digits of 65535, the largest 16-bit value; the caller's buffer needs a
       sixth place for the '\0'. */
    char digits[6];
    int n = 0, i;

    /* The body runs before the test, so that 0 still gives the digit "0". */
    do {
        digits[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    /* Digits were collected lowest first: 120 is held as 0, 2, 1 and is turned round here. */
    for (i = 0; i < n; i++)
        buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return n;
}

int atoi16(const char *s)
{
    int sign = 1, value = 0;

    while (*s == ' ')
        s++;
    /* Takes a single sign, with the digits directly after it: "- 5" gives 0. */
    if (*s == '-' || *s == '+')
        sign = *s++ == '-' ? -1 : 1;
    while (*s >= '0' && *s <= '9')
        value = value * 10 + (*s++ - '0');
    return sign * value;
}

char to_upper(char c)
{
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

const char *str_find(const char *s, char c)
{
    /* The terminator is compared too before the loop ends, so searching for '\0' returns the end
       of the string. */
    do {
        if (*s == c)
            return s;
    } while (*s++ != '\0');
    return 0;
}
