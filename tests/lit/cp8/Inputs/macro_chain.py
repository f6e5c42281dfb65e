# Writes a source that nests expansions N deep: with "chain", N object-like
# macros each using the one before and a line that uses the last; with
# "nested", a function-like macro invoked in its own argument N deep.
import sys

shape, count = sys.argv[1], int(sys.argv[2])
if shape == "chain":
    print("#define M0 0")
    for i in range(1, count):
        print("#define M{} M{}".format(i, i - 1))
    print("int deep = M{};".format(count - 1))
else:
    print("#define f(x) x+1")
    print("int deep = " + "f(" * count + "0" + ")" * count + ";")
