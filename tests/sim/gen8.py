#!/usr/bin/env python3
"""Writes random assembly units in the code generator's style, to feed
equiv8.py.

usage: gen8.py [--seed S] [--functions N] [--aliasing] [--repeats] [-o FILE]

Each function sits between "FL:" markers after its entry label, with a
frame ("OFST:\tset\t" and a stack adjustment) or without, and is made of
loads, stores, arithmetic on A, X and Y and on memory, compares and
conditional branches to labels further down, pushes and pops, counted
loops, calls of other functions and of the test library's run-time
routines (with the "noa", "nox" and "nsa" hints the generator writes
around calls and returns), moves through the pseudo registers c_x, c_y
and c_lreg, bit tests into the carry ("btst", "sci", "scm"), volatile
accesses marked by "VL:", and early returns. Every path ends in a return that stores its own number in _path
first, so that the path taken shows in memory.

With aliasing on, functions also keep a variable in a register or in memory
across a line that may touch it through a pointer (X or Y loaded with its
address, a pointer variable, the address of a stack slot) or a call, and
store a variable that such a line may read before it is stored again: the
sequences where a redundant load or a dead store is removed wrongly.

With --repeats a function also writes some of its straight-line pieces
(loads, stores, arithmetic, calls without stacked arguments, pushes and
pops, volatile accesses) again in other places, and its returns share two
path numbers, so that code factorization (co8 -f) finds runs to extract;
its locals are cleared first.

The same seed gives the same text. Data live in external byte, word and
long variables (_b0.._b7, _w0.._w3, _l0, _l1; page zero: _z0, _z1) and a
volatile byte _port, and are read and written through the pointer
variables _p0, _p1 ("[_p0.w]") and _q0 (page zero, "[_q0]"), which the
code only reads; loops count down in _n (page zero); called functions are
_g0.._g2.
"""

import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

BYTES = ["_b%d" % k for k in range(8)] + ["_z0", "_z1"]
WORDS = ["_w%d" % k for k in range(4)]
LONGS = ["_l0", "_l1"]
# Pointer variables, which only loads read ("[_p0.w]" long, "[_q0]" short
# from page zero); the checker points them into its window of data.
POINTERS = ["_p0", "_p1"]
SHORT_POINTERS = ["_q0"]
PAGE_ZERO = ["_z0", "_z1", "_n", "c_x", "c_y", "c_lreg"] + SHORT_POINTERS
FUNCTIONS = ["_g0", "_g1", "_g2"]
CONDITIONS = ["jreq", "jrne", "jrult", "jruge", "jrugt", "jrule", "jrslt", "jrsge", "jrsgt", "jrsle", "jrmi",
              "jrpl", "jrc", "jrnc", "jrv", "jrnv"]

# Run-time routines the generator calls, by what they take: registers with
# values, or X a pointer to a long variable ("L"), or A a count ("A").
ROUTINES = {"imul": "XY", "idiv": "XY", "umul": "XY", "vmul": "XY", "sdivx": "AX", "smodx": "AX", "cmulx": "AX",
            "sdivy": "AY", "smody": "AY", "cmuly": "AY", "ladd": "L", "lsub": "L", "land": "L", "lor": "L",
            "lxor": "L", "lcmp": "L", "ltor": "L", "rtol": "L", "lgadd": "L", "lgsub": "L", "lneg": "",
            "llsh": "A", "lrsh": "A", "lursh": "A", "itol": "AX", "uitol": "AX", "itolx": "X", "uitolx": "X",
            "itoly": "Y", "uitoly": "Y"}


def offset(value):
    return "OFST%+d" % value if value else "OFST+0"


class Function:
    def __init__(self, name, pick, routines, far_routines, counter, aliasing=False, repeats=False, far=False):
        self.name = name
        self.far = far                   # callf and retf (the far style of code factorization)
        self.aliasing = aliasing
        self.repeats = repeats
        self.pieces = []                 # straight-line pieces written again with --repeats
        self.pick = pick
        self.routines = routines
        self.routines_far = far_routines
        self.labels = counter            # the unit's label numbers
        self.lines = []
        self.frame = pick.choice([0, 0, 2, 3, 4, 6])
        self.depth = 0                   # bytes pushed beyond the frame
        self.pending = []                # labels branched to, not placed yet
        self.pointer = {"x": None, "y": None}   # what X and Y point to, when known
        self.paths = 0
        self.used = set()
        # What every return of the function gives back: the code generator
        # returns the same register on every path.
        self.returned = pick.choice(["", "a", "x"])
        self.flags_undefined = False     # a call came since the last compare

    # --- Helpers ----------------------------------------------------------
    def call_mnemonic(self):
        return "callf" if self.far else "call"

    def emit(self, text):
        self.lines.append("\t" + text)

    def label(self):
        self.labels[0] += 2
        number, name = self.labels[0], "L"
        while True:   # octal digits, least significant first
            name += str(number & 7)
            number >>= 3
            if number == 0:
                return name

    def place(self, label):
        self.lines.append(label + ":")
        self.pointer = {"x": None, "y": None}

    def forget(self, *registers):
        for register in registers:
            self.pointer[register] = None

    def local(self, size=1):
        """A stack operand of a local (frame offset from the top)."""
        k = self.pick.randrange(0, self.frame - size + 1)
        return "(%s,sp)" % offset(self.depth - k - size + 1)

    def byte(self):
        name = self.pick.choice(BYTES)
        self.used.add(name)
        return name

    def word(self):
        name = self.pick.choice(WORDS)
        self.used.add(name)
        return name

    def immediate(self, bits=8):
        value = self.pick.choice([0, 1, 2, 0x7F, 0x80, 0xFF, self.pick.randrange(1 << bits)])
        if bits == 16:
            value = self.pick.choice([0, 1, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, self.pick.randrange(65536)])
        return "#%d" % value

    def pointed(self):
        """A byte through a pointer variable: "[_p0.w]" or "[_q0]"."""
        name = self.pick.choice(POINTERS + SHORT_POINTERS)
        self.used.add(name)
        return "[%s.w]" % name if name in POINTERS else "[%s]" % name

    def byte_source(self):
        choices = ["#", "m", "m", "m", "m", "p"]
        if self.frame:
            choices.append("s")
        if self.pointer["x"]:
            choices.append("x")
        kind = self.pick.choice(choices)
        if kind == "#":
            return self.immediate()
        if kind == "s":
            return self.local()
        if kind == "x":
            return self.pick.choice(["(x)", "(%d,x)" % self.pick.randrange(8)])
        if kind == "p":
            return self.pointed()
        return self.byte()

    def byte_destination(self):
        choices = ["m", "m", "m", "m", "p"]
        if self.frame:
            choices.append("s")
        if self.pointer["x"]:
            choices.append("x")
        kind = self.pick.choice(choices)
        if kind == "s":
            return self.local()
        if kind == "x":
            return self.pick.choice(["(x)", "(%d,x)" % self.pick.randrange(6)])
        if kind == "p":
            return self.pointed()
        return self.byte()

    # --- Statements -------------------------------------------------------
    def load_a(self):
        choice = self.pick.randrange(6)
        if choice == 0:
            self.emit("ld\ta,%s" % self.immediate())
        elif choice == 1:
            self.emit("clr\ta")
        elif choice == 2:
            self.emit("ld\ta,%s" % self.pick.choice(["xl", "xh", "yl", "yh"]))
        else:
            self.emit("ld\ta,%s" % self.byte_source())

    def load_index(self):
        r = self.pick.choice("xy")
        choice = self.pick.randrange(8)
        if choice == 0:
            self.emit("ldw\t%s,%s" % (r, self.immediate(16)))
            self.forget(r)
        elif choice == 1:
            target = self.pick.choice(BYTES[:8] + WORDS + LONGS)
            self.used.add(target)
            self.emit("ldw\t%s,#%s" % (r, target))
            self.pointer[r] = target
        elif choice == 2:
            self.emit("clrw\t%s" % r)
            self.forget(r)
        elif choice == 3:
            other = "y" if r == "x" else "x"
            self.emit("ldw\t%s,%s" % (r, other))
            self.pointer[r] = self.pointer[other]
        elif choice == 4 and self.frame >= 2:
            self.emit("ldw\t%s,%s" % (r, self.local(2)))
            self.forget(r)
        elif choice == 5 and r == "x" and self.frame:
            # The address of a local, as the generator takes it.
            self.emit("ldw\tx,sp")
            self.emit("addw\tx,#%s" % offset(self.depth - self.pick.randrange(self.frame)))
            self.forget("x")
        elif choice == 6 and self.pick.randrange(2):
            # A pointer variable, as code that goes through it loads it.
            name = self.pick.choice(POINTERS + SHORT_POINTERS)
            self.used.add(name)
            self.emit("ldw\t%s,%s" % (r, name))
            self.forget(r)
        else:
            self.emit("ldw\t%s,%s" % (r, self.word()))
            self.forget(r)

    def store(self):
        choice = self.pick.randrange(8)
        if choice == 0:
            self.emit("clr\t%s" % self.byte_destination())
        elif choice == 1:
            source = self.pick.choice([self.byte(), self.immediate()])
            self.emit("mov\t%s,%s" % (self.byte(), source))
        elif choice == 2:
            r = self.pick.choice("xy")
            destination = self.word()
            if self.frame >= 2 and self.pick.randrange(2):
                destination = self.local(2)
            self.emit("ldw\t%s,%s" % (destination, r))
        elif choice == 3 and self.pointer["x"]:
            self.emit("ldw\t(x),y")
        else:
            self.emit("ld\t%s,a" % self.byte_destination())

    def arithmetic_a(self):
        choice = self.pick.randrange(4)
        if choice == 0:
            operation = self.pick.choice(["add", "sub", "and", "or", "xor", "adc", "sbc"])
            self.emit("%s\ta,%s" % (operation, self.byte_source()))
        elif choice == 1:
            self.emit("%s\ta" % self.pick.choice(["inc", "dec", "neg", "cpl", "sll", "srl", "sra", "rlc", "rrc",
                                                  "swap", "tnz"]))
        elif choice == 2:
            self.emit(self.pick.choice(["rcf", "scf", "ccf", "rvf"]))
        else:
            self.emit("%s\t%s" % (self.pick.choice(["inc", "dec", "clr", "cpl", "neg", "sll", "srl", "sra", "tnz",
                                                    "swap"]), self.byte_destination()))

    def arithmetic_index(self):
        r = self.pick.choice("xy")
        choice = self.pick.randrange(6)
        if choice == 0:
            self.emit("%s\t%s,%s" % (self.pick.choice(["addw", "subw"]), r, self.immediate(16)))
        elif choice == 1:
            self.emit("%s\t%s" % (self.pick.choice(["incw", "decw", "sllw", "srlw", "sraw", "negw", "cplw", "rlcw",
                                                    "rrcw", "swapw", "tnzw"]), r))
        elif choice == 2 and r == "x":
            self.emit("%s\tx,%s" % (self.pick.choice(["addw", "subw"]),
                                    self.local(2) if self.frame >= 2 and self.pick.randrange(2) else self.word()))
        elif choice == 3:
            self.emit(self.pick.choice(["exgw\tx,y", "exg\ta,xl", "exg\ta,yl", "mul\t%s,a" % r, "rlwa\t%s,a" % r,
                                        "rrwa\t%s,a" % r, "ld\t%sl,a" % r, "ld\t%sh,a" % r]))
            self.forget("x", "y")
        else:
            self.emit("%s\t%s" % (self.pick.choice(["incw", "decw"]), r))
        self.forget(r)

    def bits(self):
        name = self.byte()
        if name in ("_z0", "_z1"):
            name = "_b0"
            self.used.add(name)
        self.emit("%s\t%s,#%d" % (self.pick.choice(["bset", "bres", "bcpl"]), name, self.pick.randrange(8)))

    def compare(self):
        choice = self.pick.randrange(6)
        if self.flags_undefined:
            # A called routine leaves the flags undefined (the optimizer takes
            # them as written): generated code compares before it branches.
            choice = 0
            self.flags_undefined = False
        if choice == 0:
            self.emit("cp\ta,%s" % self.byte_source())
        elif choice == 1:
            r = self.pick.choice("xy")
            self.emit("cpw\t%s,%s" % (r, self.pick.choice([self.immediate(16), self.word()])))
        elif choice == 2:
            self.emit("tnz\t%s" % self.pick.choice(["a", self.byte()]))
        elif choice == 3:
            self.emit("bcp\ta,#%d" % (1 << self.pick.randrange(8)))
        elif choice == 4:
            self.emit("tnzw\t%s" % self.pick.choice("xy"))
        # choice 5: the flags of whatever came before

    def branch(self):
        """A compare (or not) and a conditional branch further down."""
        label = self.pick.choice(self.pending) if self.pending and self.pick.randrange(2) else self.label()
        if label not in self.pending:
            self.pending.append(label)
        if self.pick.randrange(5) == 0:
            name = self.byte()
            if name in ("_z0", "_z1"):
                name = "_b1"
                self.used.add(name)
            self.emit("%s\t%s,#%d,%s" % (self.pick.choice(["btjt", "btjf"]), name, self.pick.randrange(8), label))
            return
        if self.pick.randrange(6) == 0:
            name = self.byte()
            if name in ("_z0", "_z1"):
                name = "_b2"
                self.used.add(name)
            self.emit(self.pick.choice(["btst\t%s,#%d" % (name, self.pick.randrange(8)), "sci", "scm"]))
            self.emit("%s\t%s" % (self.pick.choice(["jrc", "jrnc", "jrult", "jruge"]), label))
            return
        self.compare()
        self.emit("%s\t%s" % (self.pick.choice(CONDITIONS), label))

    def jump(self):
        label = self.label()
        self.pending.append(label)
        self.emit("jra\t%s" % label)

    def place_some_label(self):
        if self.pending:
            self.place(self.pending.pop(self.pick.randrange(len(self.pending))))

    def push_pop(self, body, body_only=False):
        """A push, some statements that may use the stack, a pop (with
        body_only, nothing between them reads the pushed value)."""
        width = self.pick.choice([1, 2])
        if width == 1:
            self.emit("push\t%s" % self.pick.choice(["a", "a", self.immediate(), self.byte()]))
        else:
            self.emit("pushw\t%s" % self.pick.choice("xy"))
        self.depth += width
        for _ in range(self.pick.randrange(4)):
            body()
        if self.pick.randrange(3) == 0 and not body_only:
            self.emit("ld\ta,(1,sp)" if width == 1 else "ldw\tx,(1,sp)")
            self.forget("x")
        self.depth -= width
        if width == 1:
            self.emit("pop\t%s" % self.pick.choice(["a", "a", self.byte()]))
        else:
            r = self.pick.choice("xy")
            self.emit("popw\t%s" % r)
            self.forget(r)

    def call(self, stacked=True):
        self.flags_undefined = True
        if self.routines and self.pick.randrange(2):
            self.call_routine()
            return
        name = self.pick.choice(FUNCTIONS)
        self.used.add(name)
        arguments = self.pick.randrange(3) if stacked else 0
        start = None
        if arguments:
            start = self.label()
            self.place(start)
            for _ in range(arguments):
                self.load_a()
                self.emit("push\ta")
                self.depth += 1
            self.emit("nsa\t%s" % start)
        hint = self.pick.choice(["", "noa", "nox"])
        if hint == "noa":
            self.load_a()
        elif hint == "nox":
            self.emit("ldw\tx,%s" % self.pick.choice([self.word(), self.immediate(16)]))
        if hint:
            self.emit(hint)
        self.emit("%s\t%s" % (self.call_mnemonic(), name))
        if arguments:
            self.emit(self.pick.choice(["addw\tsp,#%d" % arguments] + (["pop\ta"] if arguments == 1 else [])))
            self.depth -= arguments
        self.forget("x", "y")

    def call_routine(self):
        self.flags_undefined = True
        name = self.pick.choice(sorted(self.routines))
        takes = ROUTINES[name]
        if "L" in takes:
            target = self.pick.choice(LONGS)
            self.used.add(target)
            self.emit("ldw\tx,#%s" % target)
        for register in takes.replace("L", ""):
            if register == "A":
                self.emit("ld\ta,%s" % self.pick.choice([self.byte(), self.immediate()]))
            else:
                self.emit("ldw\t%s,%s" % (register.lower(), self.pick.choice([self.word(), self.immediate(16)])))
        far = "d_" + name in self.routines_far and self.pick.randrange(4) == 0
        self.emit("%s\t%s%s" % ("callf" if far else "call", "d_" if far else "c_", name))
        self.used.add(("d_" if far else "c_") + name)
        # A routine's carry and overflow are its own (most leave the caller's
        # as they were): no code reads them, as co8 takes them to be written.
        self.emit("rcf")
        self.emit("rvf")
        self.emit("ldw\t%s,x" % self.word())
        self.emit("ld\t%s,a" % self.byte())
        self.forget("x", "y")

    def pseudo_register(self):
        """The page-zero registers of run-time routines, as the generator
        moves values through them."""
        name = self.pick.choice(["c_x", "c_y", "c_lreg"])
        self.used.add(name)
        byte = "%s+%d" % (name, self.pick.randrange(4 if name == "c_lreg" else 3))
        word = "%s+%d" % (name, self.pick.randrange(3 if name == "c_lreg" else 2))
        r = self.pick.choice("xy")
        self.emit(self.pick.choice(["ld\t%s,a" % byte, "ld\ta,%s" % byte, "clr\t%s" % byte, "ldw\t%s,%s" % (word, r),
                                    "ldw\t%s,%s" % (r, word), "ldf\ta,%s" % byte, "mov\t%s,%s" % (byte, self.byte())]))
        self.forget(r)

    def statement(self, in_loop=False):
        kinds = ["load_a", "load_a", "load_index", "store", "store", "arithmetic_a", "arithmetic_a",
                 "arithmetic_index", "bits", "push_pop", "call", "volatile", "pseudo_register"]
        if not in_loop:
            kinds += ["branch", "branch", "branch", "jump", "place", "place", "loop", "early_return", "idiom"]
        if self.aliasing:
            kinds += ["alias"] * (len(kinds) // 2)
        if self.repeats and self.depth == 0:
            kinds += ["repeat"] * 4
        kind = self.pick.choice(kinds)
        if kind == "push_pop":
            self.push_pop(lambda: self.statement(in_loop=True) if self.pick.randrange(2) else self.load_a())
        elif kind == "volatile":
            self.used.add("_port")
            self.emit(self.pick.choice(["ld\ta,_port", "ld\t_port,a"]))
            self.lines.append("VL:")
        elif kind == "place":
            self.place_some_label()
        elif kind == "loop":
            self.loop()
        elif kind == "early_return":
            if self.pick.randrange(3) == 0:
                self.epilogue()
        else:
            getattr(self, kind)()

    def repeat(self):
        """A straight-line piece written before, again; or a new one. Pieces
        are made and written again with nothing pushed, name no label and
        index no register that they do not load themselves."""
        if self.pieces and self.pick.randrange(3):
            self.lines += self.pick.choice(self.pieces)
            self.forget("x", "y")
            self.flags_undefined = True
            return
        saved, self.pointer = self.pointer, {"x": None, "y": None}
        start = len(self.lines)
        simple = ["load_a", "load_a", "load_index", "store", "store", "arithmetic_a", "arithmetic_index", "bits",
                  "pseudo_register"]
        for _ in range(self.pick.randrange(2, 7)):
            kind = self.pick.choice(simple + ["call", "push_pop", "volatile"])
            if kind == "call":
                self.call(stacked=False)
            elif kind == "push_pop":
                self.push_pop(lambda: getattr(self, self.pick.choice(simple))(), body_only=True)
            elif kind == "volatile":
                self.used.add("_port")
                self.emit(self.pick.choice(["ld\ta,_port", "ld\t_port,a"]))
                self.lines.append("VL:")
            else:
                getattr(self, kind)()
        self.pointer = saved
        self.forget("x", "y")
        self.flags_undefined = True
        self.pieces.append(self.lines[start:])

    def loop(self):
        """A loop counted down in _n, which nothing else writes."""
        self.used.add("_n")
        self.emit("mov\t_n,#%d" % self.pick.randrange(1, 5))
        top = self.label()
        self.place(top)
        for _ in range(self.pick.randrange(1, 5)):
            self.statement(in_loop=True)
        self.emit("dec\t_n")
        self.emit("jrne\t%s" % top)

    def epilogue(self):
        self.paths += 1
        self.used.add("_path")
        self.emit("mov\t_path,#%d" % (self.pick.randrange(1, 3) if self.repeats else self.paths))
        returned = self.returned
        if returned == "a":
            self.load_a()
            self.lines.append("\tnoa")
        elif returned == "x":
            self.emit("ldw\tx,%s" % self.pick.choice([self.word(), self.immediate(16)]))
            self.lines.append("\tnox")
        if self.frame:
            self.emit("addw\tsp,#%d" % self.frame)
        elif not returned and self.pick.randrange(4) == 0:
            # A call that ends the function.
            name = self.pick.choice(FUNCTIONS)
            self.used.add(name)
            self.emit("%s\t%s" % (self.call_mnemonic(), name))
        self.emit("retf" if self.far else "ret")

    def idiom(self):
        """A few lines as the generator writes them for common C: a flag
        into a word, an operand used twice, a value stored off and restored,
        the same work on both ways of a test, an index computed twice, a
        running value stored in a loop."""
        choice = self.pick.randrange(8)
        byte, other = self.byte(), self.byte()
        if choice == 0:   # x = (a < b)
            after = self.label()
            self.emit("clrw\tx")
            self.emit("cp\ta,%s" % other)
            self.emit("jrnc\t%s" % after)
            self.emit("incw\tx")
            self.place(after)
            self.emit("ldw\t%s,x" % self.word())
        elif choice == 1:   # m = a; a = src OP m
            self.emit("ld\t%s,a" % byte)
            self.load_a()
            self.emit("%s\ta,%s" % (self.pick.choice(["add", "and", "or", "xor"]), byte))
        elif choice == 2:   # a word passed on less k, kept as it was
            r = self.pick.choice("xy")
            k = self.pick.choice(["#1", "#2", "#%d" % self.pick.randrange(65536)])
            self.emit("ldw\t%s,%s" % (r, self.word()))
            if k == "#1":
                self.emit("decw\t%s" % r)
                self.emit("ldw\t%s,%s" % (self.word(), r))
                self.emit("incw\t%s" % r)
            else:
                self.emit("subw\t%s,%s" % (r, k))
                self.emit("ldw\t%s,%s" % (self.word(), r))
                self.emit("addw\t%s,%s" % (r, k))
            self.emit("ldw\t%s,%s" % (self.word(), r))
            self.forget(r)
        elif choice == 6:   # p = &t[i] ... q = &t[i]
            k = self.immediate(16)
            for second in (False, True):
                self.emit("ld\ta,%s" % byte)
                self.emit("clrw\tx")
                self.emit("ld\txl,a")
                self.emit("sllw\tx")
                self.emit("addw\tx,%s" % k)
                self.emit("ldw\t%s,x" % self.word())
                if not second:
                    self.statement(in_loop=True)
            self.forget("x")
        elif choice == 7:   # do { a += ...; m = a; } while (--n); with an early way out
            self.used.add("_n")
            self.emit("mov\t_n,#%d" % self.pick.randrange(1, 5))
            top, out = self.label(), self.label()
            self.place(top)
            self.emit(self.pick.choice(["inc\ta", "add\ta,%s" % other, "sub\ta,#3"]))
            self.emit("ld\t%s,a" % byte)
            if self.pick.randrange(2):
                self.emit("cp\ta,%s" % other)
                self.emit("jreq\t%s" % out)
            if self.pick.randrange(2):
                self.statement(in_loop=True)
            self.emit("dec\t_n")
            self.emit("jrne\t%s" % top)
            self.place(out)
            self.load_a()
        else:   # the same first (or last) line on both ways of a test
            taken, join = self.label(), self.label()
            first = {2: "inc\ta", 3: "sub\ta,%s" % other, 4: None, 5: "ld\ta,%s" % other}[choice]
            self.emit("cp\ta,%s" % other)
            self.emit("%s\t%s" % (self.pick.choice(["jrult", "jruge", "jreq", "jrne"]), taken))
            for label in (None, taken):
                if label:
                    self.place(label)
                if first:
                    self.emit(first)
                else:
                    self.emit("ld\ta,%s" % self.immediate())
                self.emit("ld\t%s,a" % self.byte())
                if choice == 4:
                    self.emit("ld\t%s,a" % byte)
                if label is None:
                    self.emit("jra\t%s" % join)
            self.place(join)

    # --- Aliasing ---------------------------------------------------------
    def alias_touch(self, target, width, write):
        """A line (or a few) that reads or writes target (a byte or word
        variable, or a stack slot) without naming it: through X or Y loaded
        with its address, through a pointer variable set to it or left as
        the checker fills it, or a call that may touch any variable."""
        stack = target.startswith("(")
        choice = self.pick.randrange(5)
        routine = "rtol" if write else "ltor"
        if choice == 4 and not stack and routine in self.routines and self.pick.randrange(2):
            # A run-time routine that copies c_lreg to the 4 bytes at X (or
            # from them): a call that surely touches the variable.
            self.emit("ldw\tx,#%s" % target)
            self.emit("call\tc_%s" % routine)
            # The routine's carry and overflow are its own, as after every
            # run-time call the generator writes.
            self.emit("rcf")
            self.emit("rvf")
            self.used.add("c_" + routine)
            self.flags_undefined = True
            self.forget("x", "y")
            return
        if choice == 4 or (choice == 3 and stack):
            self.call()
            return
        r = self.pick.choice("xy")
        if stack:
            # The slot's address, as the generator takes that of a local.
            r = "x"
            self.emit("ldw\tx,sp")
            self.emit("addw\tx,#%s" % target[1:target.index(",")])
        elif choice == 3:
            if self.pick.randrange(2):
                self.emit("ldw\tx,#%s" % target)
                self.emit("ldw\t_pp,x")
            self.used.add("_pp")
            if write:
                self.emit(self.pick.choice(["ld\t[_pp.w],a", "clr\t[_pp.w]", "inc\t[_pp.w]"]))
            else:
                self.emit(self.pick.choice(["ld\ta,[_pp.w]", "tnz\t[_pp.w]"]))
            self.forget("x")
            return
        else:
            self.emit("ldw\t%s,#%s" % (r, target))
        operand = self.pick.choice(["(%s)" % r, "(0,%s)" % r])
        if width == 2 and self.pick.randrange(2):
            operand = "(1,%s)" % r
        if write:
            if self.pick.randrange(2) and r == "x" and width == 2:
                self.emit("ldw\t(x),y")
            else:
                self.emit(self.pick.choice(["ld\t%s,a" % operand, "clr\t%s" % operand, "inc\t%s" % operand,
                                            "neg\t%s" % operand]))
        else:
            self.emit(self.pick.choice(["ld\ta,%s" % operand, "tnz\t%s" % operand, "add\ta,%s" % operand]))
        self.forget(r)

    def alias(self):
        """A variable kept in mind across a line that may touch it."""
        choice = self.pick.randrange(8)
        if choice == 7:   # a store made again on the fall path of a branch
            target, label = self.byte(), self.label()
            self.emit("ld\t%s,a" % target)
            if self.pick.randrange(3) == 0:
                self.load_a()
            self.emit("tnz\t%s" % self.byte())
            self.emit("%s\t%s" % (self.pick.choice(["jreq", "jrne", "jrmi"]), label))
            if self.pick.randrange(2):
                self.load_a()
            self.emit("ld\t%s,a" % target)
            self.place(label)
            self.emit("ld\t%s,a" % self.byte())
            return
        if choice <= 1:   # a reload after a write through an alias
            if choice == 0 or not self.frame:
                target, width = (self.byte(), 1) if self.pick.randrange(2) else (self.word(), 2)
            else:
                target, width = self.local(), 1
            load = "ld\ta,%s" % target if width == 1 else "ldw\tx,%s" % target
            keep = "ld\t%s,a" % self.byte() if width == 1 else "ldw\t%s,x" % self.word()
            self.emit(load)
            self.emit(keep)
            self.alias_touch(target, width, write=True)
            self.emit(load)
            self.emit(keep)
            self.forget("x")
        elif choice <= 3:   # a store read through an alias, then stored again
            if choice == 2 or not self.frame:
                target = self.byte()
            else:
                target = self.local()
            self.emit("ld\t%s,a" % target)
            self.alias_touch(target, 1, write=False)
            self.emit("ld\t%s,a" % self.byte())
            self.load_a()
            self.emit("ld\t%s,a" % target)
        elif choice == 4:   # the pseudo register stored twice around a touch
            r = self.pick.choice("xy")
            source = self.word()
            self.used.add("c_%s" % r)
            self.emit("ldw\t%s,%s" % (r, source))
            self.emit("ldw\tc_%s+1,%s" % (r, r))
            if self.pick.randrange(2):
                q = "y" if r == "x" else "x"   # r holds the stored word
                self.emit("ldw\t%s,#c_%s" % (q, r))
                self.emit(self.pick.choice(["clr\t(%d,%s)", "ld\t(%d,%s),a", "inc\t(%d,%s)"]) %
                          (self.pick.randrange(1, 3), q))
            else:
                self.emit(self.pick.choice(["ld\ta,%s" % self.byte(), "ld\t%s,a" % self.byte(), "ld\tc_%s+2,a" % r]))
            self.emit("ldw\t%s,%s" % (r, source))
            self.emit("ldw\tc_%s+1,%s" % (r, r))
            self.emit("ld\ta,c_%s+%d" % (r, self.pick.randrange(3)))
            self.emit("ld\t%s,a" % self.byte())
            self.forget("x", "y")
        elif choice == 5:   # clears followed by byte loads and rotations
            r = self.pick.choice("xy")
            self.emit("clrw\t%s" % r)
            self.emit("ld\t%sl,a" % r)
            self.emit("ldw\t%s,%s" % (self.word(), r))
            if self.pick.randrange(2):
                self.emit("rlwa\t%s,a" % r)
            else:
                self.load_a()
                self.emit("clrw\t%s" % r)
                self.emit("ld\t%s,a" % self.pick.choice([r + "l", r + "l", r + "h"]))
            self.emit("ldw\t%s,%s" % (self.word(), r))
            self.forget(r)
        else:   # an operation on memory that A holds, then A reloaded
            target = self.byte()
            kind = self.pick.randrange(4)
            if kind == 0:   # reached through X or Y
                r = self.pick.choice("xy")
                self.emit("ldw\t%s,#%s" % (r, target))
                self.forget(r)
                target = self.pick.choice(["(%s)" % r, "(0,%s)" % r])
            elif kind == 1 and self.frame:
                target = self.local()
            self.emit(self.pick.choice(["ld\ta,%s" % target, "ld\t%s,a" % target]))
            self.emit("%s\t%s" % (self.pick.choice(["inc", "dec", "neg", "cpl", "sll", "srl", "sra", "rlc"]), target))
            if kind != 0 and self.pick.randrange(2):
                self.alias_touch(target, 1, write=self.pick.randrange(2) == 0)
            self.emit("ld\ta,%s" % target)
            self.emit("ld\t%s,a" % self.byte())

    def text(self, statements):
        self.lines += ["%s:" % self.name, "FL:"]
        if self.frame:
            self.lines.append("OFST:\tset\t%d" % self.frame)
            self.emit("subw\tsp,#%d" % self.frame)
            if self.repeats:
                # Locals start known: a subroutine called before this point
                # (code factorization) leaves its return address below the
                # stack, which a local read before it is written would show.
                for k in range(self.frame):
                    self.emit("clr\t(%s,sp)" % offset(-k))
        for _ in range(statements):
            self.statement()
        for label in self.pending:
            self.place(label)
        self.pending = []
        self.epilogue()
        self.lines.append("FL:")
        return self.lines


def unit(functions, seed=1, library=frozenset(), aliasing=False, repeats=False, far=False):
    """The text of a unit of random functions (with aliasing: also the
    sequences of Function.alias; with repeats: pieces written again; with
    far: functions called with callf that return with retf)."""
    pick = random.Random(seed)
    routines = {name for name in ROUTINES if "c_" + name in library}
    counter = [0]
    lines = ["; Random functions of gen8.py, seed %d." % seed, ";", ";", '\tinclude\t"macro.sm8"', "\tswitch\t.text"]
    if far:
        lines.append("\tscross\ton")
    used = set()
    for k in range(functions):
        function = Function("_r%d" % k, pick, routines, {"d_" + n for n in routines if "d_" + n in library},
                            counter, aliasing, repeats, far)
        lines += function.text(pick.randrange(6, 22))
        used |= function.used
    data = sorted(n for n in used if n not in FUNCTIONS and (n in PAGE_ZERO or not n.startswith(("c_", "d_"))))
    near = [n for n in data if n not in PAGE_ZERO]
    zero = [n for n in data if n in PAGE_ZERO]
    if near:
        lines.append("\txref\t" + ",".join(near))
    if zero:
        lines.append("\txref.b\t" + ",".join(zero))
    calls = sorted(n for n in used if n in FUNCTIONS or (n.startswith(("c_", "d_")) and n not in PAGE_ZERO))
    if calls:
        lines.append("\txref\t" + ",".join(calls))
    lines.append("\tend")
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(prog="gen8", description="Writes random assembly in the generator's style.")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--functions", type=int, default=10)
    parser.add_argument("--aliasing", action="store_true", help="also values kept across lines that may touch them")
    parser.add_argument("--repeats", action="store_true", help="write pieces of code again (for co8 -f)")
    parser.add_argument("--far", action="store_true", help="functions called with callf, returning with retf")
    parser.add_argument("-o", "--output")
    args = parser.parse_args(argv)
    sys.path.insert(0, HERE)
    import equiv8
    text = unit(args.functions, args.seed, equiv8.library_names(), args.aliasing, args.repeats, args.far)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
