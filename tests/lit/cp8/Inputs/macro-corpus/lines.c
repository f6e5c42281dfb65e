/* Invocations over several lines: the line end inside the arguments is a
   blank, also where the argument is stringized. */
#define f(x) [x]
#define s(x) #x
#define two(a, b) a + b

CASE_arguments_over_lines
f(a
b) s(a
b) s(a

b)
CASE_many_lines
two(1,
    2) two(
  3
  ,
  4
)
CASE_name_at_line_end
f
(6) int f;
CASE_comment_in_arguments
f(a /* a comment
    over lines */ b)
