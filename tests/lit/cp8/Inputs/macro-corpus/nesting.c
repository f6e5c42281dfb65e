/* Deep but finite nesting: arguments within arguments and chains of
   macros each using the one before. */
#define f(x) (x+1)
#define M0 0
#define M1 (M0+1)
#define M2 (M1+1)
#define M3 (M2+1)
#define M4 (M3+1)
#define M5 (M4+1)
#define M6 (M5+1)
#define M7 (M6+1)
#define M8 (M7+1)
#define M9 (M8+1)
#define N(x) f(f(x))
#define NN(x) N(N(x))
#define NNN(x) NN(NN(x))

CASE_nested_arguments
f(f(f(f(f(f(f(f(f(f(1))))))))))
CASE_chain
M9 f(M9)
CASE_nested_bodies
NNN(0) NNN(NNN(M3))
