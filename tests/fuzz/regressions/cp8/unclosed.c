#define f(x) f(x
int a = f(1;
/* open