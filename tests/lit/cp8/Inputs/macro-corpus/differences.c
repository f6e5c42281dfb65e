/* Where cp8 differs from standard C by design. */
#define f(a) [a]
#define h f
#define t(a) a
#define s(x) #x
#define D 1

CASE_blank_before_paren
h (1) t(f) (2) h(3)
CASE_name_ends_line
h
(4)
CASE_stringize_blanks
s(a   b) s(a /* c */ b)
CASE_defined_in_text
defined(D) defined D defined(E)
