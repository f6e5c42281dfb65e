/* The host side of a corpus program: runs it and prints the digest and the
   sum as the target leaves them. */
#include <stdint.h>
#include <stdio.h>

extern uint32_t corpus_sum;
int corpus_main(void);

int main(void)
{
    int status = corpus_main();

    printf("%04x %08lx\n", (unsigned)status & 0xFFFFu, (unsigned long)corpus_sum);
    return 0;
}
