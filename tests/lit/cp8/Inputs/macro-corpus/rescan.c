/* Rescanning: a macro is expanded again once its own expansion has ended,
   a name from an expansion takes the "(" that follows, and names met
   inside their own expansion stay. */
#define f(a) [a]
#define g f
#define t(a) a
#define u(a) t(a)
#define q(x) x
#define a b
#define b a
#define XR (4 + YR)
#define YR (2 * XR)
#define obj fn
#define fn(x) <x>
#define AA BB
#define BB AA AA CC
#define CC AA
#define h(x) k(h(x))
#define k(x) {x}
#define self(x) x self
#define lparen (
#define call(m) m lparen 7)
#define ff(x) x*gg
#define gg(x) ff(x)
#define EMPTY()
#define DEFER(id) id EMPTY()
#define EXPAND(x) x
#define A() 123

CASE_again_on_the_line
t(g)(2) t(g)(3) f(1) t(f)(4)
CASE_following_tokens
u(g)(2) u(u(g))(4) t(t(t(g)))(5)
CASE_painted
q(q)(1) a b XR YR AA BB CC
CASE_object_to_function
obj(1) (obj)(2) obj(obj(3))
CASE_painted_in_arguments
h(1) k(h(2)) self(self(1))
CASE_paren_from_a_macro
call(f)
CASE_end_of_expansion
ff(2)(9)
CASE_deferred
DEFER(A)() EXPAND(DEFER(A)())
