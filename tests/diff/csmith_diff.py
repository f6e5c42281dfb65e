#!/usr/bin/env python3
"""Differential testing on random programs: csmith writes a program that
computes a checksum of its globals; this tool chain compiles it in several
option sets, and two peers compile it too (SDCC for the STM8, on the same
simulator; GCC for the AVR on simavr, whose C has the same 16-bit int and
signed plain char as ours). Every run leaves its checksum; ours must agree
across option sets and with each peer.

usage: csmith_diff.py --bin BUILD/bin [--seeds 1-20 | --seed-list FILE | --programs FILE...]
                      [--keep DIR] [--peers sdcc,avr] [--options "-no;-o-f4"] [--jobs N]

One line a seed: "seed N: agree CHECKSUM", "seed N: outside the dialect
(first message)", or "seed N: DIFFER ..." / "seed N: FAIL ..." with what
each side gave. With --keep, each program that is not "agree" is kept there
with its record (kept programs become regression cases once explained).
Status 1 when any seed differs or fails.

With --programs, kept programs (tests/diff/regressions/) are checked instead
of generated ones: a program whose header holds a line "status: open ..."
is expected not to agree yet; it is reported as failing as expected, and as
passing unexpectedly once it agrees (its status can then become "mended").
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "sim"))
import run8  # noqa: E402

# Bounded programs for a small target: no 64-bit values, no floats, no
# bit-fields wider than an int can hold (csmith's fields reach 32 bits),
# small arrays and few functions so code and data fit the simulator.
CSMITH_OPTIONS = ["--no-longlong", "--no-math64", "--no-argc", "--no-bitfields", "--no-packed-struct",
                  "--max-funcs", "3", "--max-array-len-per-dim", "4", "--max-struct-fields", "4",
                  "--max-block-depth", "3", "--max-expr-complexity", "5"]
OUR_OPTION_SETS = ["", "-no", "-o-f4", "+split"]
STEPS = 20000000
TIMEOUT = 300


class Outside(Exception):
    """The program uses what our C does not take (its first message)."""


class Failure(Exception):
    pass


def run(command, cwd, what, timeout=TIMEOUT, env=None):
    try:
        result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                universal_newlines=True, errors="replace", timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        raise Failure("%s: no end within %d s" % (what, timeout))
    return result.returncode, result.stdout


def generate(seed, work):
    program = os.path.join(work, "p%d.c" % seed)
    status, out = run(["csmith"] + CSMITH_OPTIONS + ["--seed", str(seed), "-o", program], work, "csmith")
    if status != 0:
        raise Failure("csmith: " + out.strip())
    return program


def ours(program, options, bin_dir, work):
    """Our checksum with one option set; Outside when cp8 refuses the C."""
    folder = os.path.join(work, "kz" + re.sub(r"\W", "_", options or "default"))
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ, KZLIB=os.path.join(ROOT, "tests", "sim"))
    command = [os.path.join(bin_dir, "kz8"), "-co", folder, "-i", HERE] + options.split() + [program]
    status, out = run(command, work, "kz8", env=env)
    if status != 0:
        first = next((line for line in out.splitlines() if line.startswith("#error")), out.strip())
        if "#error cp8" in first and "PANIC" not in first:
            raise Outside(first)
        raise Failure("kz8 %s: %s" % (options or "(default)", first))
    obj = os.path.join(folder, os.path.splitext(os.path.basename(program))[0] + ".o")
    try:
        result = run8.run_program([obj], ["_kz_checksum:4"], steps=STEPS, timeout=TIMEOUT, bin_dir=bin_dir,
                                  runtime=os.path.join(os.path.dirname(bin_dir), "tests", "sim", "runtime"))
    except run8.HarnessError as error:
        raise Failure("run %s: %s" % (options or "(default)", error))
    return bytes(result.dumps[0][1]).hex()


def sdcc_checksum(program, work):
    folder = os.path.join(work, "sdcc")
    os.makedirs(folder, exist_ok=True)
    status, out = run(["sdcc", "-mstm8", "-I", HERE, "--out-fmt-ihx", "-o", folder + "/", program], work, "sdcc")
    if status != 0:
        errors = [line for line in out.splitlines() if "error" in line]
        raise Outside("sdcc: " + (errors or out.strip().splitlines() or ["failed"])[0])
    base = os.path.join(folder, os.path.splitext(os.path.basename(program))[0])
    addresses = {}
    with open(base + ".map", errors="replace") as f:
        for line in f:
            m = re.search(r"\b([0-9A-F]{8})\s+(_kz_done|_kz_checksum)\b", line)
            if m:
                addresses[m.group(2)] = int(m.group(1), 16)
    if len(addresses) != 2:
        raise Failure("sdcc: no _kz_done or _kz_checksum in the map")
    sim = run8.Simulation(base + ".ihx")
    sim.add("break 0x%04x" % addresses["_kz_done"])
    go = sim.add("step %d" % STEPS)
    first = addresses["_kz_checksum"]
    dump = sim.add("dump /h rom 0x%04x 0x%04x 16" % (first, first + 3))
    commands = os.path.join(folder, "commands.txt")
    with open(commands, "w") as f:
        f.write(sim.text())
    status, out = run(["sstm8", "-C", commands], folder, "sstm8")
    try:
        _, blocks = sim.split(out)
        stop, _ = run8.Simulation.stop_of(blocks[go])
        if stop is None or stop[0] != addresses["_kz_done"]:
            raise Failure("sdcc program did not reach kz_done: %s" % (stop,))
        return bytes(run8.Simulation.memory_of(blocks[dump], first, first + 3)).hex()
    except run8.HarnessError as error:
        raise Failure("sdcc run: %s" % error)


def avr_checksum(program, work):
    folder = os.path.join(work, "avr")
    os.makedirs(folder, exist_ok=True)
    elf = os.path.join(folder, "p.elf")
    status, out = run(["avr-gcc", "-mmcu=atmega128", "-Os", "-fno-builtin", "-w", "-I", HERE, "-o", elf, program],
                      work, "avr-gcc")
    if status != 0:
        raise Outside("avr-gcc: " + (out.strip().splitlines() or ["failed"])[0])
    status, out = run(["simavr", "-m", "atmega128", elf], folder, "simavr")
    m = re.search(r"KZ([0-9A-F]{8})", out)
    if not m:
        raise Failure("avr run: no checksum in %r" % out[-200:])
    return m.group(1).lower()


def check_seed(seed, args, work):
    return check_program(generate(seed, work), args, work)


def check_program(program, args, work):
    """(verdict, good, record) of one program: ours in every option set, then
    the peers where they apply."""
    record = {}
    try:
        for options in args.options:
            record["kz8 " + (options or "(default)")] = ours(program, options, args.bin, work)
    except Outside as outside:
        return "outside the dialect (%s)" % outside, True, record
    except Failure as failure:
        return "FAIL %s" % failure, False, record
    with open(program) as f:
        has_union = re.search(r"^union ", f.read(), re.M) is not None
    ours_values = {v for k, v in record.items() if k.startswith("kz8")}
    for name, peer in (("sdcc", sdcc_checksum), ("avr", avr_checksum)):
        if name not in args.peers:
            continue
        try:
            record[name] = peer(program, work)
        except (Outside, Failure) as error:
            record[name] = "(%s)" % error
        if name == "avr" and has_union and record[name] not in ours_values:
            # csmith reads union members other than the one written last:
            # the bytes seen depend on the byte order, and the AVR stores
            # the low byte first where the STM8 stores it last. Agreeing
            # in spite of that still counts.
            record[name] = "(not compared: a union read through another member sees the other byte order; %s)" % (
                record[name].strip("()"))
    if len(ours_values) != 1:
        return "DIFFER between option sets: %s" % record, False, record
    mine = ours_values.pop()
    peers = {k: v for k, v in record.items() if not k.startswith("kz8") and not v.startswith("(")}
    if peers.get("avr") == mine and peers.get("sdcc", mine) != mine:
        # The AVR's C is ours (signed plain char, 16-bit int); SDCC's
        # differs by design in places, so a checksum that only SDCC gives
        # is not counted against us (failures.txt explains those seen).
        record["sdcc"] = "(%s: SDCC alone differs; the AVR, whose C is ours, agrees)" % peers.pop("sdcc")
    if any(v != mine for v in peers.values()):
        return "DIFFER %s" % record, False, record
    unusable = ["%s %s" % (k, v) for k, v in sorted(record.items()) if not k.startswith("kz8") and v.startswith("(")]
    return "agree %s with %s%s" % (mine, ", ".join(sorted(peers)) or "no peer",
                                  "; " + "; ".join(unusable) if unusable else ""), True, record


PACKAGES = {"csmith": "csmith", "sdcc": "sdcc", "sstm8": "sdcc-ucsim", "avr-gcc": "gcc-avr", "simavr": "simavr"}


def check_tools(peers):
    """Every program this run needs, or the Debian package to install."""
    needed = ["csmith", "sstm8"] + (["sdcc"] if "sdcc" in peers else []) + (["avr-gcc", "simavr"] if "avr" in peers else [])
    missing = ["%s (install the Debian package %s)" % (p, PACKAGES[p]) for p in needed if not shutil.which(p)]
    if missing:
        sys.exit("cannot find " + ", ".join(missing))


def seed_list(args):
    if args.seed_list:
        with open(args.seed_list) as f:
            return [int(w) for line in f for w in line.split("#")[0].split()]
    first, _, last = args.seeds.partition("-")
    return list(range(int(first), int(last or first) + 1))


def one_seed(seed, args):
    work = tempfile.mkdtemp(prefix="csmith-")
    try:
        try:
            verdict, good, _ = check_seed(seed, args, work)
        except Failure as failure:
            verdict, good = "FAIL %s" % failure, False
        if not verdict.startswith("agree") and args.keep and os.path.exists(os.path.join(work, "p%d.c" % seed)):
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(os.path.join(work, "p%d.c" % seed), args.keep)
            with open(os.path.join(args.keep, "p%d.txt" % seed), "w") as f:
                f.write(verdict + "\n")
        return verdict, good
    finally:
        shutil.rmtree(work, ignore_errors=True)


OPEN = re.compile(r"^\s*\*?\s*status: open\b(.*)$", re.M)


def open_reason(program):
    """The reason a kept program is expected not to agree yet, or None."""
    with open(program, errors="replace") as f:
        m = OPEN.search(f.read(4096))
    return m.group(1).strip(" :") if m else None


def one_program(program, args):
    work = tempfile.mkdtemp(prefix="csmith-")
    try:
        shutil.copy(program, work)
        try:
            verdict, good, _ = check_program(os.path.join(work, os.path.basename(program)), args, work)
        except Failure as failure:
            verdict, good = "FAIL %s" % failure, False
        reason = open_reason(program)
        if reason is not None:
            if good and verdict.startswith("agree"):
                return "passes although expected to fail (%s): %s" % (reason, verdict), True
            return "fails as expected (%s)" % reason, True
        return verdict, good
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--seeds", default="1-10", help="a seed or a range FIRST-LAST")
    parser.add_argument("--seed-list", help="a file of seeds (# starts a comment)")
    parser.add_argument("--programs", nargs="+", help="kept programs (or folders of them) instead of seeds")
    parser.add_argument("--peers", default="sdcc,avr", help="peers to compare with (sdcc, avr; empty for none)")
    parser.add_argument("--options", default=";".join(OUR_OPTION_SETS),
                        help="our option sets, divided by ';' (default: %(default)s)")
    parser.add_argument("--keep", help="folder for the programs that are not agreed")
    parser.add_argument("--jobs", type=int, default=1, help="seeds run side by side")
    args = parser.parse_args(argv)
    args.bin = os.path.abspath(args.bin)
    args.options = args.options.split(";")
    args.peers = [p for p in args.peers.split(",") if p]
    check_tools(args.peers)
    failed = 0
    if args.programs:
        programs = sorted(os.path.join(p, f) for p in args.programs if os.path.isdir(p)
                          for f in os.listdir(p) if f.endswith(".c"))
        programs += [p for p in args.programs if not os.path.isdir(p)]
        if not programs:
            sys.exit("no programs in %s" % " ".join(args.programs))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for program, (verdict, good) in zip(programs, pool.map(lambda p: one_program(p, args), programs)):
                print("%s: %s" % (os.path.basename(program), verdict), flush=True)
                failed += not good
        return 1 if failed else 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for seed, (verdict, good) in zip(seed_list(args), pool.map(lambda n: one_seed(n, args), seed_list(args))):
            print("seed %d: %s" % (seed, verdict), flush=True)
            failed += not good
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
