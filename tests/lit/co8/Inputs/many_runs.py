"""Writes a function whose second copy of a run lies 65536 instructions
after the first, so that positions need more than 16 bits."""
print("\tswitch\t.text")
print("_many:")
print("FL:")
run = ["\tld\ta,_x", "\tadd\ta,#5", "\tld\t_y,a"]
print("\n".join(run))
for k in range(65534):
    print("\tld\ta,_f%d" % k)
print("\n".join(run))
print("\tret")
print("FL:")
print("\tend")
