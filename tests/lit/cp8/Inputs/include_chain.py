# Writes a chain of headers n0.h ... nN.h, each including the next; the
# last one holds the line "deepest".
import sys

count = int(sys.argv[1])
for i in range(count):
    with open("n{}.h".format(i), "w") as f:
        f.write('#include "n{}.h"\n'.format(i + 1))
with open("n{}.h".format(count), "w") as f:
    f.write("deepest\n")
