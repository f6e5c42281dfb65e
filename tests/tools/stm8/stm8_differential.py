#!/usr/bin/env python3
"""Differential test of ca8's instruction encoder against sdasstm8.

Every mnemonic is tried with every operand shape (and every pair of shapes)
in both assemblers. Forms that both accept are then written again with their
absolute operands at the edges of each shape's range, assembled by both, and
compared byte by byte. Forms that only one assembler takes and forms whose
bytes differ must be explained by the allow-list below; anything else, and
any allow-list entry that explains nothing, fails the test.

usage: stm8_differential.py WORK_DIR [--ca8 PROG] [--objdump PROG] [--sdas PROG]
"""

import argparse
import os
import re
import subprocess
import sys

MNEMONICS = """adc add addw and bccm bcp bcpl bkpt bres bset btjf btjt call callf callr
ccf clr clrw cp cpl cplw cpw dec decw div divw exg exgw halt inc incw iret jp jpf jra
jrc jreq jrf jrh jrih jril jrm jrmi jrnc jrne jrnh jrnm jrnv jrpl jrsge jrsgt jrsle
jrslt jrt jruge jrugt jrule jrult jrv ld ldf ldw mov mul neg negw nop or pop popw push
pushw rcf ret retf rim rlc rlcw rlwa rrc rrcw rrwa rvf sbc scf sim sla slaw sll sllw
sra sraw srl srlw sub subw swap swapw tnz tnzw trap wfe wfi xor""".split()

# Mnemonics of the other assembler that ca8 does not have, tried as well so
# that a form only it knows shows up.
OTHER_MNEMONICS = ["int"]

BIT_MNEMONICS = {"bset", "bres", "bcpl", "bccm"}
BIT_BRANCHES = {"btjt", "btjf"}

REGISTERS = ["a", "x", "y", "sp", "cc", "xl", "xh", "yl", "yh"]

# Operand shapes: name -> (template, representative value, edge values).
# "{v}" is the value; "{here}" the location counter of the syntax.
SHAPES = {
    "short": ("{v}", 0x12, [0x00, 0xFF]),
    "long": ("{v}", 0x1234, [0x100, 0xFFFF]),
    "ext": ("{v}", 0x123456, [0x10000, 0xFFFFFF]),
    "#byte": ("#{v}", 0x12, [0x00, 0xFF, -0x01]),
    "#word": ("#{v}", 0x1234, [0x100, 0xFFFF]),
    "(x)": ("(x)", None, []),
    "(short,x)": ("({v},x)", 0x12, [0x01, 0xFF]),
    "(long,x)": ("({v},x)", 0x1234, [0x100, 0xFFFF]),
    "(ext,x)": ("({v},x)", 0x123456, [0x10000, 0xFFFFFF]),
    "(y)": ("(y)", None, []),
    "(short,y)": ("({v},y)", 0x12, [0x01, 0xFF]),
    "(long,y)": ("({v},y)", 0x1234, [0x100, 0xFFFF]),
    "(ext,y)": ("({v},y)", 0x123456, [0x10000, 0xFFFFFF]),
    "[short]": ("[{v}]", 0x12, [0x00, 0xFF]),
    "[long]": ("[{v}]", 0x1234, [0x100, 0xFFFF]),
    "([short],x)": ("([{v}],x)", 0x12, [0x00, 0xFF]),
    "([short],y)": ("([{v}],y)", 0x12, [0x00, 0xFF]),
    "([long],x)": ("([{v}],x)", 0x1234, [0x100, 0xFFFF]),
    "([long],y)": ("([{v}],y)", 0x1234, [0x100, 0xFFFF]),
    "(short,sp)": ("({v},sp)", 0x12, [0x00, 0xFF]),
    # A branch target relative to the instruction: the edges are the
    # displacements -128 and 127, whatever the instruction's length.
    "rel": ("{here}+{v}", 0x12, ["rel-min", "rel-max"]),
    "#bit": ("#{v}", 3, [0, 7]),
}
for register in REGISTERS:
    SHAPES[register] = (register, None, [])

MEMORY = [name for name in SHAPES if name not in REGISTERS and name not in ("rel", "#bit")]
# A branch target "rel" is tried with the branches only: elsewhere it would
# be an address that depends on where the line lies.
BRANCHES = {m for m in MNEMONICS + OTHER_MNEMONICS if m.startswith("jr")} | {"callr"}
# Memory pairs are tried only among these (two memory operands are rare).
MEMORY_PAIRS = ["short", "long", "ext", "#byte", "#word", "(x)", "(short,x)", "[short]", "(short,sp)"]

# The differences between the two assemblers, each with its reason. A
# pattern matches ca8's text of the form. kind: "ca8" (only ca8 takes the
# form), "other" (only sdasstm8 takes it), "edge" (both take the form, one
# rejects an edge value of it), "bytes" (both take it, with different bytes).
PREFIXED_BRANCH = r"jr(h|nh|m|nm|il|ih)"
ALLOWED = [
    # Forms only ca8 takes.
    (r"bkpt", "ca8", "the other assembler lacks the breakpoint instruction"),
    (r"ldf (a,\(x\)|\(x\),a|a,\(y\)|\(y\),a)", "ca8",
     "ca8 takes (X) and (Y) as the 24-bit indexed forms with offset 0; the other wants the offset"),
    (r"subw sp,#0x12", "ca8", "the other lacks subw sp,#byte (it writes sub sp,#byte)"),
    # Forms only the other assembler takes.
    (r"int .*", "other", "int, a pseudo-instruction of the other assembler for interrupt vectors"),
    (r"(rlwa|rrwa) [xy]", "other", "the other writes rlwa and rrwa without the a (ca8's x,a is translated)"),
    (r".*0x123456.*", "other", "the other cuts a 24-bit address to the 8 or 16 bits of the form"),
    (r".*#0x1234", "other", "the other cuts an immediate word to the byte of the form"),
    (r".*\(\[0x1234\],y\).*", "other",
     "the other takes a 16-bit pointer with Y, which the processor has only with X, and cuts it to 8 bits"),
    (r"cpw y,\[0x1234\]", "other", "likewise for cpw y,[long]: the processor has cpw y,[short] only"),
    (r"(mul|div) [xy],.*", "other", "the other does not check the second operand of mul and div"),
    (r"exgw y,x", "other", "the other also takes exgw with its operands swapped"),
    (r"addw sp,\(0x12,sp\)", "other", "the other takes addw sp,(short,sp), which the processor does not have"),
    (r"(jr[a-z]+|callr) #?0x(12|1234)", "other", "the other takes a constant branch operand as the displacement itself"),
    # Both take the form: one rejects an edge value, or the bytes differ.
    (PREFIXED_BRANCH + r" \*\+0x82", "edge",
     "the other counts the displacement of the 0x90-prefixed branches from the second byte, one short:"),
    (PREFIXED_BRANCH + r" \*.*", "bytes", "so its displacements of these branches are one more than ca8's"),
    (r"ldw (y,\[|\[)0x(100|1234|FFFF)\](,y)?", "bytes",
     "ldw with Y and a 16-bit pointer: the processor has it with X only; ca8 swaps X and Y around it "
     "(51 72 .. 51), the other cuts the pointer to the 8-bit form"),
    (r"ldw (y,\(\[|\(\[)0x(100|1234|FFFF)\],y\)(,x)?", "bytes", "likewise for ([long],Y)"),
]


def number(value):
    return "-0x%X" % -value if value < 0 else "0x%X" % value


class Form:
    """One instruction line: a mnemonic and its operands as (shape, value)."""

    def __init__(self, mnemonic, operands):
        self.mnemonic = mnemonic
        self.operands = operands

    def text(self, here, length=None):
        parts = []
        for shape, value in self.operands:
            template = SHAPES[shape][0]
            if value == "rel-min":
                value = length - 128
            elif value == "rel-max":
                value = length + 127
            text = template.replace("{here}", here)
            if value is not None:
                text = text.replace("{v}", number(value)).replace("+-", "-")
            parts.append(text)
        return (self.mnemonic + " " + ",".join(parts)).strip()

    def ca8(self, length=None):
        return self.text("*", length)

    def other(self, length=None):
        operands = [shape for shape, _ in self.operands]
        form = self
        # rlwa and rrwa name only the word register there.
        if self.mnemonic in ("rlwa", "rrwa") and operands in (["x", "a"], ["y", "a"]):
            form = Form(self.mnemonic, self.operands[:1])
        return form.text(".", length)

    def shapes(self):
        return ",".join(shape for shape, _ in self.operands)


def representative(shape):
    return (shape, SHAPES[shape][1])


def probe_forms():
    """Every mnemonic with no operand, one, and two of every shape."""
    forms = []
    for mnemonic in MNEMONICS + OTHER_MNEMONICS:
        shapes = [[]] + [[s] for s in REGISTERS + MEMORY + (["rel"] if mnemonic in BRANCHES else [])]
        shapes += [[r, s] for r in REGISTERS for s in REGISTERS + MEMORY]
        shapes += [[m, r] for m in MEMORY for r in REGISTERS]
        shapes += [[m, n] for m in MEMORY_PAIRS for n in MEMORY_PAIRS]
        if mnemonic in BIT_MNEMONICS | BIT_BRANCHES:
            tail = ["#bit", "rel"] if mnemonic in BIT_BRANCHES else ["#bit"]
            shapes += [[m] + tail for m in MEMORY]
        forms += [Form(mnemonic, [representative(s) for s in combo]) for combo in shapes]
    return forms


def edge_forms(form):
    """The form with each operand in turn at the edges of its shape."""
    forms = [form]
    for i, (shape, _) in enumerate(form.operands):
        for edge in SHAPES[shape][2]:
            operands = list(form.operands)
            operands[i] = (shape, edge)
            forms.append(Form(form.mnemonic, operands))
    return forms


# Both sources start with three lines, so that line n + 4 holds form n.
CA8_HEADER = "; generated\n\tswitch .text\n\torg $8000\n"
OTHER_HEADER = "; generated\n\t.area CODE (ABS)\n\t.org 0x8000\n"
FIRST_LINE = 4


def run(command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def assemble_ca8(args, work, name, lines, retry=False):
    """Assembles with ca8: the lines it rejects, and the bytes of each line.
    With errors ca8 writes no object: with retry the rejected lines are
    left out of a second run, else there are no bytes."""
    source = os.path.join(work, name + ".s")
    obj = os.path.join(work, name + ".o")
    with open(source, "w") as f:
        f.write(CA8_HEADER)
        for i, line in enumerate(lines):
            f.write("L%d:\t%s\n" % (i, line))
    if os.path.exists(obj):
        os.remove(obj)
    result = run([args.ca8, "-a", "-b", "-pl", "-o", obj, source])
    rejected = {}
    for message in result.stderr.splitlines():
        match = re.match(r"#error \S+ (\S+):(\d+)\t(.*)", message)
        if match and match.group(1) == source:
            rejected[int(match.group(2)) - FIRST_LINE] = match.group(3)
    if rejected or result.returncode != 0:
        if not rejected:
            sys.exit("ca8 failed without a message on a form:\n" + result.stderr)
        if not retry:
            return rejected, None
        kept = ["" if i in rejected else line for i, line in enumerate(lines)]
        again, data = assemble_ca8(args, work, name + "_kept", kept)
        if again:
            sys.exit("ca8 rejects lines it took before: %s" % sorted(again.items())[:5])
        return rejected, data
    dump = run([args.objdump, obj])
    if dump.returncode != 0:
        sys.exit("objdump8 failed:\n" + dump.stderr)
    image, labels, base = {}, {}, 0
    section = None
    for line in dump.stdout.splitlines():
        match = re.match(r"section \d+ (\S+) .* base 0x([0-9a-f]+)", line)
        if match:
            section = match.group(1)
            if section == ".text":
                base = int(match.group(2), 16)
            continue
        match = re.match(r"  ([0-9a-f]{4,}): ((?:[0-9a-f]{2} ?)+)$", line)
        if match and section == ".text":
            offset = int(match.group(1), 16)
            for j, byte in enumerate(match.group(2).split()):
                image[base + offset + j] = int(byte, 16)
            continue
        match = re.match(r"symbol \d+ L(\d+) value 0x([0-9a-f]+)", line)
        if match:
            labels[int(match.group(1))] = int(match.group(2), 16)
    end = base + len(image)
    starts = [labels[i] for i in range(len(lines))] + [end]
    return {}, [bytes(image[a] for a in range(starts[i], starts[i + 1])) for i in range(len(lines))]


LISTING_LINE = re.compile(r"^(.)\s{5}([0-9A-F]{6})?\s?((?:[0-9A-F]{2} ){0,6})\s*(?:\[[ \d]+\])?\s*(\d+) \t")


def assemble_other(args, work, name, lines):
    """Assembles with sdasstm8: the lines it rejects and the bytes of each
    line from its listing."""
    source = os.path.join(work, name + "_other.s")
    with open(source, "w") as f:
        f.write(OTHER_HEADER)
        for line in lines:
            f.write("\t%s\n" % line)
    result = run([args.sdas, "-l", "-o", source])
    rejected = {}
    for message in result.stderr.splitlines():
        match = re.match(r"(\S+):(\d+): Error: (.*)", message)
        if match:
            rejected[int(match.group(2)) - FIRST_LINE] = match.group(3)
    listed = {}
    with open(source[:-2] + ".lst") as f:
        for line in f:
            match = LISTING_LINE.match(line)
            if match:
                listed[int(match.group(4)) - FIRST_LINE] = bytes(int(b, 16) for b in match.group(3).split())
    return rejected, [listed.get(i, b"") for i in range(len(lines))]


class AllowList:
    def __init__(self):
        self.used = [0] * len(ALLOWED)

    def explains(self, kind, text):
        for i, (pattern, allowed_kind, _) in enumerate(ALLOWED):
            if allowed_kind == kind and re.fullmatch(pattern, text):
                self.used[i] += 1
                return True
        return False


def hex_text(data):
    return " ".join("%02X" % b for b in data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("work")
    parser.add_argument("--ca8", default="ca8")
    parser.add_argument("--objdump", default="objdump8")
    parser.add_argument("--sdas", default="sdasstm8")
    parser.add_argument("-v", action="store_true", help="show how often each allowed difference was met")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    allow = AllowList()
    failures = []

    # Which forms each assembler takes.
    probes = probe_forms()
    ca8_rejected, _ = assemble_ca8(args, args.work, "probe", [f.ca8(2) for f in probes])
    other_rejected, other_bytes = assemble_other(args, args.work, "probe", [f.other(2) for f in probes])
    common = []
    for i, form in enumerate(probes):
        in_ca8 = i not in ca8_rejected
        in_other = i not in other_rejected
        if in_ca8 and in_other:
            common.append((form, len(other_bytes[i])))
        elif in_ca8 != in_other:
            kind = "ca8" if in_ca8 else "other"
            if not allow.explains(kind, form.ca8(2)):
                why = other_rejected.get(i) if in_ca8 else ca8_rejected.get(i)
                failures.append("only %s takes %-24s (%s)  [%s]" % (
                    "ca8" if in_ca8 else "sdasstm8", form.ca8(2), form.shapes(), why))

    # The forms both take, at the edges of their operands' ranges.
    edges = []
    for form, length in common:
        edges += [(f, length) for f in edge_forms(form)]
    ca8_texts = [f.ca8(length) for f, length in edges]
    other_texts = [f.other(length) for f, length in edges]
    ca8_rejected, ca8_bytes = assemble_ca8(args, args.work, "edges", ca8_texts, retry=True)
    other_rejected, other_bytes = assemble_other(args, args.work, "edges", other_texts)
    compared = 0
    for i, (form, _) in enumerate(edges):
        if i in ca8_rejected or i in other_rejected:
            if not allow.explains("edge", ca8_texts[i]):
                failures.append("%s rejects the edge value in %s  [%s]" % (
                    "ca8" if i in ca8_rejected else "sdasstm8", ca8_texts[i],
                    ca8_rejected.get(i) or other_rejected.get(i)))
            continue
        compared += 1
        if ca8_bytes[i] != other_bytes[i] and not allow.explains("bytes", ca8_texts[i]):
            failures.append("%-28s ca8 %-20s sdasstm8 %s" % (
                ca8_texts[i], hex_text(ca8_bytes[i]), hex_text(other_bytes[i])))

    for used, (pattern, kind, reason) in zip(allow.used, ALLOWED):
        if used == 0:
            failures.append("allow-list entry explains nothing: %s (%s)" % (pattern, kind))

    print("%d forms tried, %d taken by both, %d lines compared, %d differences allowed" % (
        len(probes), len(common), compared, sum(allow.used)))
    if args.v:
        for used, (pattern, kind, reason) in zip(allow.used, ALLOWED):
            print("%5d %-6s %-40s %s" % (used, kind, pattern, reason))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
