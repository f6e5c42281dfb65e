/* "#" and "##". */
#define cat(a, b) a ## b
/* The extra level expands the arguments before they are pasted: cat(HIGH, LOW) gives HIGHLOW and
   so "hello", while xcat(HIGH, LOW) pastes the expansion of LOW and ends with ", world". */
#define xcat(a, b) cat(a, b)
#define glue3(a, b, c) a ## b ## c
#define HIGHLOW "hello"
#define LOW LOW ", world"
#define reg(n) REG_ ## n ## _ADDR
#define field(s, f) s.f ## _field
#define str(x) #x
#define xstr(x) str(x)

CASE_paste
cat(x, 1) cat(-, >) cat(<<, =) cat(., 5) xcat(xcat(1, 2), 3) cat(L, 'a') cat(0x, 1F)
glue3(p, q, r) glue3(1, 2, 3) reg(A) reg(12) field(obj, x)
CASE_paste_unexpanded
cat(HIGH, LOW); xcat(HIGH, LOW)
CASE_stringize
str(hello) str("a\b") str('"') str(a + b) str( spaced ) xstr(__LINE__)
str(=) str(f(x, y)) str("\\" '\'') xstr(cat(a, b)) str(cat(a, b))
