/* Invocations whose parts come from expansions: a "(" or a "," that a
   macro gives, a name applied to what follows it several times, macros
   that use their own names, and arguments that nest over lines. */
#define f(a) [a]
#define t(a) a
#define u(a) t(a)
#define s(x) #x
#define xs(x) s(x)
#define I(x) x
#define paste(a, b) a ## b
#define xpaste(a, b) paste(a, b)
#define OBJ f(
#define CLOSE )
#define COMMA ,
#define two(a, b) <a|b>
#define rec rec + 1
#define fr(x) fr(x) + x

CASE_paren_from_an_expansion
OBJ 1) OBJ 2 CLOSE )
CASE_comma_from_an_expansion
two(1 COMMA 2, 3) I(two)(4, 5) I(two I(COMMA) 6)
CASE_own_name
rec fr(1) fr(fr(2)) I(rec) I(fr)(3)
CASE_stringize_expanded
xs(f(1)) s(f(1)) xpaste(f, 1) xs(paste(a, b))
CASE_applied_again
I(I(I)(I)(1)) t(t)(t)(1) t(u)(u)(2)
CASE_nested_over_lines
f(f
(
1
)
)
