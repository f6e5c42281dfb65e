#!/usr/bin/env python3
"""Runs the execution corpus: real C programs compiled with kz8 and run on
the simulator, against the same programs built for the host.

usage: run_corpus.py --bin BIN [--cc CC] [--sets NAME,...] [--work DIR]
                     [--jobs N] [--equiv CO8_OPTIONS] [--kz8 COMMAND] [-v] [PROGRAM...]

Every PROGRAM (default: every *.c beside this script) includes corpus.h,
folds its results into the 32-bit corpus_sum and returns a 16-bit digest of
it from main. The host build (CC with CORPUS_HOST and -fwrapv, linked with
host_main.c) gives the expected digest and sum; each option set of kz8
(below) builds an object that run8 runs, and the status and corpus_sum it
reads back must equal them. A program listed in EXPECTED_FAILURES for a set
is still compiled and run; its failure is reported as expected, and a pass
is reported as unexpected (not a failure: the entry can go).

With --equiv, each program's code as cg8 writes it (before co8) goes to the
optimizer's oracle instead (equiv8, with co8 given CO8_OPTIONS, such as
"-f 4" for code factorization): every function before and after co8 from
the same random states; a program that cg8 stops on is left out when it is
expected to fail, and one whose functions differ also without the options
is reported and left out (the differences are not the options').

Exit status 0 when every run that is not expected to fail passes.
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
SIM_DIR = os.path.dirname(HERE)

# Option sets of kz8: name and options.
OPTION_SETS = {
    "default": [],
    "no": ["-no"],
    "split": ["+split"],
    "debug": ["+debug"],
    "factor": ["-o-f4"],
}

# (program, option set or None for every set): why it is expected to fail.
EXPECTED_FAILURES = {
}

# Programs that the optimizer's oracle cannot judge, and why.
EQUIV_LEFT_OUT = {
}

# Programs that the oracle judges with more options of equiv8: the options,
# and why they are needed.
EQUIV_OPTIONS = {
    "function_ptr": (["--skip-function", "reduce"],
                     "reduce calls through a function pointer that it receives as a stack argument; from the "
                     "oracle's noise states it jumps anywhere, into code that differs before and after co8"),
    "hashes": (["--window-registers"],
               "its functions read through the pointer they receive in X, up to a zero byte or a count; from "
               "noise it may point into the code, which differs before and after co8"),
}

STEPS = 20000000


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def host_expected(source, cc, work):
    exe = os.path.join(work, os.path.basename(source)[:-2] + ".host")
    flags = ["-std=c99", "-O1", "-fwrapv", "-ffp-contract=off"]
    r = run([cc] + flags + ["-DCORPUS_HOST", "-Dmain=corpus_main", "-I", HERE, "-c", "-o", exe + ".o", source])
    if r.returncode == 0:
        r = run([cc] + flags + ["-o", exe, exe + ".o", os.path.join(HERE, "host_main.c")])
    if r.returncode != 0:
        return None, "host build failed: " + r.stderr.strip()
    r = run([exe], timeout=60)
    if r.returncode != 0:
        return None, "host run failed"
    status, total = r.stdout.split()
    return (int(status, 16), int(total, 16)), None


def target_result(source, bin_dir, options, work, kz8=None):
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, KZLIB=SIM_DIR)
    r = run((kz8 or [os.path.join(bin_dir, "kz8")]) + options + ["-co" + work, "-i" + HERE, source], cwd=work, env=env)
    obj = os.path.join(work, os.path.basename(source)[:-2] + ".o")
    if r.returncode != 0 or not os.path.exists(obj):
        return None, "kz8 failed: " + (r.stdout + r.stderr).strip()[-1500:]
    r = run([os.path.join(bin_dir, "run8"), obj, "--steps", str(STEPS), "-d", "_corpus_sum:4"])
    if r.returncode != 0:
        return None, "run8 failed: " + r.stderr.strip()[-1500:]
    status = re.search(r"^status 0x([0-9a-f]+)", r.stdout, re.M)
    dump = re.search(r"^_corpus_sum: (.*)$", r.stdout, re.M)
    cycles = re.search(r"^cycles \d+ main (\d+)", r.stdout, re.M)
    if not status or not dump:
        return None, "run8 printed no result: " + r.stdout
    total = int("".join(dump.group(1).split()), 16)
    return (int(status.group(1), 16), total, int(cycles.group(1)) if cycles else 0), None


def check_equivalence(source, args, root):
    """cp8 and cg8 as kz8 runs them, then equiv8 on cg8's unit."""
    name = os.path.basename(source)[:-2]
    if name in EQUIV_LEFT_OUT:
        return ["%s: left out, %s" % (name, EQUIV_LEFT_OUT[name])] if args.verbose else [], 0
    work = os.path.join(root, name)
    os.makedirs(work, exist_ok=True)
    parsed = os.path.join(work, name + ".kz1")
    unit = os.path.join(work, name + ".s")
    for command in ([os.path.join(args.bin, "cp8"), "-o", parsed, "-i", HERE, source],
                    [os.path.join(args.bin, "cg8"), "-o", unit, parsed]):
        r = run(command)
        if r.returncode != 0:
            if any(program == name for program, _ in EXPECTED_FAILURES):
                return ["%s: left out, cg8 stops on it as expected" % name] if args.verbose else [], 0
            return ["%s: FAILED: %s" % (name, (r.stdout + r.stderr).strip()[-1500:])], 1
    def differs(options):
        r = run([os.path.join(args.bin, "equiv8"), "--co8-options", options, "--strict", unit] +
                EQUIV_OPTIONS.get(name, ([], ""))[0])
        text = (r.stdout + r.stderr).strip()
        return (r.returncode != 0 or "all equal" not in text), text

    bad, text = differs(args.equiv)
    if bad:
        # Differences that co8 shows without these options too are not theirs.
        plain_bad = args.equiv.strip() != "" and differs("")[0]
        if plain_bad:
            return ["%s: left out, co8 differs without %s too: %s" % (name, args.equiv, text.splitlines()[0])], 0
        return ["%s: FAILED: %s" % (name, text[-3000:])], 1
    return (["%s: %s" % (name, text)] if args.verbose else []), 0


def check_program(source, args, sets, root):
    name = os.path.basename(source)[:-2]
    work = os.path.join(root, name)
    os.makedirs(work, exist_ok=True)
    lines = []
    failures = 0
    expected, error = host_expected(source, args.cc, work)
    if expected is None:
        return ["%s: %s" % (name, error)], 1
    for set_name in sets:
        reason = EXPECTED_FAILURES.get((name, set_name)) or EXPECTED_FAILURES.get((name, None))
        got, error = target_result(source, args.bin, OPTION_SETS[set_name], os.path.join(work, set_name), args.kz8)
        if got is not None and got[:2] != expected:
            error = "status %04x sum %08x, expected %04x %08x" % (got[0], got[1], expected[0], expected[1])
        if error is None:
            if reason:
                lines.append("%s [%s]: passes although expected to fail (%s)" % (name, set_name, reason))
            elif args.verbose:
                lines.append("%s [%s]: ok, %d cycles" % (name, set_name, got[2]))
        elif reason:
            lines.append("%s [%s]: fails as expected: %s" % (name, set_name, reason))
            if args.verbose:
                lines.append("  " + error)
        else:
            lines.append("%s [%s]: FAILED: %s" % (name, set_name, error))
            failures += 1
    return lines, failures


def main():
    parser = argparse.ArgumentParser(description="Runs the execution corpus on the simulator.")
    parser.add_argument("programs", nargs="*", help="C programs (default: the corpus)")
    parser.add_argument("--bin", required=True, help="directory of kz8 and run8")
    parser.add_argument("--kz8", help="the command that compiles instead of BIN/kz8, such as "
                                      "\"wine build-win/bin/kz8.exe\" (its words divided by blanks)")
    parser.add_argument("--cc", default=shutil.which("cc") or "gcc", help="host C compiler")
    parser.add_argument("--sets", default=",".join(OPTION_SETS), help="option sets to run")
    parser.add_argument("--work", help="keep the work files in this directory")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--equiv", metavar="CO8_OPTIONS", help="check co8 with these options by equiv8 instead")
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.kz8 = args.kz8.split() if args.kz8 else None
    sets = args.sets.split(",")
    for s in sets:
        if s not in OPTION_SETS:
            parser.error("unknown option set " + s)
    programs = args.programs or sorted(os.path.join(HERE, f) for f in os.listdir(HERE)
                                       if f.endswith(".c") and f != "host_main.c")
    root = args.work or tempfile.mkdtemp(prefix="corpus")
    failures = 0
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            if args.equiv is not None:
                results = pool.map(lambda p: check_equivalence(os.path.abspath(p), args, root), programs)
            else:
                results = pool.map(lambda p: check_program(os.path.abspath(p), args, sets, root), programs)
            for lines, failed in results:
                for line in lines:
                    print(line)
                failures += failed
    finally:
        if not args.work:
            shutil.rmtree(root, ignore_errors=True)
    if args.equiv is not None:
        print("%d programs through co8 %s, %d failures" % (len(programs), args.equiv, failures))
    else:
        print("%d programs, %d option sets, %d failures" % (len(programs), len(sets), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
