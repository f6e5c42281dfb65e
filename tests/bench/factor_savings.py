#!/usr/bin/env python3
"""Reports the code bytes that co8's code factorization (-f) saves: each
unit is optimized by co8 without and with -f, both outputs are assembled
by ca8, and the sizes of their code sections are compared.

usage: factor_savings.py [--bin DIR] [-f N ...] [--random N] [--seed S] [--corpus] [UNIT.s | PROGRAM.c ...]

Without units it measures the hand-written units of co8's lit tests that
hold functions (tests/lit/co8/*.s; those that ca8 refuses are left out),
random units of tests/sim/gen8.py, plain and with --repeats (pieces of code
written again, as factorization likes them), and the C programs of the
execution corpus (tests/sim/corpus), which cp8 and cg8 turn into
assembly first; --corpus measures the corpus alone. A C program's row is
that kz8 stops on is listed as left out. A
benchmark, not a test: it judges nothing and prints a table.
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(SOURCE, "tests", "sim")
sys.path.insert(0, SIM)
sys.dont_write_bytecode = True


def code_bytes(tools, text, work, name):
    """The code bytes of an assembled text, or None when ca8 refuses it."""
    import equiv8
    source = os.path.join(work, name + ".s")
    obj = os.path.join(work, name + ".o")
    extra = set()
    for _ in range(3):   # names used without a declaration become external
        with open(source, "w") as f:
            f.write("".join("\txref\t%s\n" % n for n in sorted(extra)) + text)
        result = subprocess.run([tools["ca8"], "-i", SIM, "-o", obj, source], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, universal_newlines=True, errors="replace")
        if result.returncode == 0:
            break
        extra |= equiv8.undefined_names(result.stdout)
    else:
        return None
    dump = subprocess.run([tools["objdump8"], obj], stdout=subprocess.PIPE, universal_newlines=True,
                          errors="replace").stdout
    return sum(int(size) for attributes, size in re.findall(r"^section \d+ \S+ attributes \S+ (\S+) size (\d+)",
                                                              dump, re.M) if "code" in attributes.split(","))


def generated(tools, source, work):
    """cg8's assembly of a C program (cp8 and cg8 as kz8 runs them before
    co8), or None when a pass fails."""
    name = os.path.basename(source)[:-2]
    parsed = os.path.join(work, name + ".kz1")
    path = os.path.join(work, name + ".cg.s")
    for command in ([tools["cp8"], "-o", parsed, "-i", os.path.join(SIM, "corpus"), source],
                    [tools["cg8"], "-o", path, parsed]):
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if result.returncode != 0:
            return None
    return path


def corpus_programs():
    return sorted(p for p in glob.glob(os.path.join(SIM, "corpus", "*.c")) if not p.endswith("host_main.c"))


def optimized(tools, path, options):
    result = subprocess.run([tools["co8"]] + options + [path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            universal_newlines=True, errors="replace")
    return result.stdout if result.returncode == 0 else None


def without_hints(text):
    """What ca8 takes of a unit in the generator's style: no markers, no hints."""
    import equiv8
    return equiv8.without_optimizer_lines(text)


def main(argv):
    parser = argparse.ArgumentParser(prog="factor_savings", description="Code bytes saved by co8 -f.")
    parser.add_argument("units", nargs="*")
    parser.add_argument("--bin", default=os.path.join(SOURCE, "build", "bin"), help="directory of co8, ca8, objdump8")
    parser.add_argument("-f", dest="minimums", type=int, action="append", help="factorization values (4 6 8)")
    parser.add_argument("--random", type=int, default=500, help="random functions per random unit kind")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--corpus", action="store_true", help="the execution corpus's C programs alone")
    args = parser.parse_args(argv)
    minimums = args.minimums or [4, 6, 8]
    tools = {name: os.path.join(args.bin, name) for name in ("co8", "ca8", "objdump8", "cp8", "cg8")}

    with tempfile.TemporaryDirectory(prefix="factor-") as work:
        units = [(os.path.relpath(p, SOURCE), p) for p in args.units]
        programs = [p for p in args.units if p.endswith(".c")]
        units = [u for u in units if not u[1].endswith(".c")]
        if args.corpus:
            programs = corpus_programs()
        elif not args.units:
            for path in sorted(glob.glob(os.path.join(SOURCE, "tests", "lit", "co8", "*.s"))):
                if "\nFL:" in open(path, errors="replace").read():
                    units.append((os.path.relpath(path, SOURCE), path))
            if args.random:
                import equiv8
                import gen8
                for repeats in (False, True):
                    path = os.path.join(work, "random%s.s" % ("-repeats" if repeats else ""))
                    with open(path, "w") as f:
                        f.write(gen8.unit(args.random, seed=args.seed, library=equiv8.library_names(),
                                          repeats=repeats))
                    units.append(("gen8 %d functions%s" % (args.random, ", repeats" if repeats else ""), path))
            programs = corpus_programs()
        for source in programs:
            path = generated(tools, source, work)
            name = "corpus " + os.path.basename(source)
            if path is None:
                print("%-44s   (left out: cp8 or cg8 stops on it)" % name[:44])
                continue
            units.append((name, path))

        header = "%-44s %8s" % ("unit", "no -f") + "".join(" %14s" % ("-f %d" % m) for m in minimums)
        print(header)
        totals = [0] * (len(minimums) + 1)
        for name, path in units:
            sizes = []
            for k, options in enumerate([[]] + [["-f", str(m)] for m in minimums]):
                text = optimized(tools, path, options)
                sizes.append(None if text is None else code_bytes(tools, without_hints(text), work, "u%d" % k))
            if any(size is None for size in sizes):
                print("%-44s   (left out: co8 or ca8 refuses it)" % name[:44])
                continue
            for k, size in enumerate(sizes):
                totals[k] += size
            row = "%-44s %8d" % (name[:44], sizes[0])
            for size in sizes[1:]:
                row += " %7d %5.1f%%" % (size, 100.0 * (sizes[0] - size) / sizes[0] if sizes[0] else 0.0)
            print(row)
        row = "%-44s %8d" % ("all", totals[0])
        for size in totals[1:]:
            row += " %7d %5.1f%%" % (size, 100.0 * (totals[0] - size) / totals[0] if totals[0] else 0.0)
        print(row)
        print("(bytes of code sections after co8 and ca8; the percentage is what -f saved)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
