"""The identifiers of co8's rewrite rules, and the "-d" option that switches
all of them off but some, so that a test runs a few rules alone."""

RULES = ("a0 a2 a3 b0 b1 b2 b3 b4 b5 b6 b7 c0 c1 c2 c3 c4 e0 e1 e2 e3 f0 i0 i1 i2 i3 i4 j2 l0 l1 l3 l4 "
         "m0 m1 m2 m3 m4 m5 m6 m7 o0 p0 p1 p2 p3 p4 r0 r1 r2 s0 s1 s2 s3 s4 s5 s6 t0 t1 t3 t4 t5 t6 t7 w0 w1 z0").split()


def disable_option(keep=(), more=""):
    """"-d" with every rule but those in keep (identifiers in any case),
    followed by more (such as "p5" for the scheduling pass)."""
    keep = {rule.lower() for rule in keep}
    return "-d " + "".join(rule for rule in RULES if rule not in keep) + more
