/* Tokens that an expansion puts side by side, which the preprocessed text
   must keep apart. */
#define I(x) x
#define NEG(x) -x
#define POS +1
#define M -1
#define EMPTY
#define E 1e
#define DOT .
#define SLASH /
#define LT <
#define L_ L
#define Q 'a'

CASE_glued_names
I(a)I(b) I(1)I(2) I(a)I(1) I(1)I(a) I(L_)I(Q)
CASE_glued_operators
I(-)I(-)1 I(+)I(+)2 NEG(-1) NEG(NEG(1)) -M +POS - -M I(<)I(<) I(<<)I(=) I(-)I(>) I(&)I(&) I(#)I(#)
CASE_empty_between
x = a -EMPTY-1; y = b +EMPTY+ 2; z = c EMPTY EMPTY d;
CASE_numbers
E+1 I(1)I(.5) I(1.)I(e) DOT DOT DOT I(.)I(.)I(.) DOT 5 I(1)I(x)
CASE_comments
SLASH*x*/ I(/)I(/) SLASH SLASH I(/)I(*)
CASE_less
LT LT = I(<)I(<=) I(<<)=
