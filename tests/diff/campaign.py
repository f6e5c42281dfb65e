#!/usr/bin/env python3
"""Long differential campaigns on random programs: each seed is checked as
csmith_diff.py checks it, and every program that does not agree is kept in
OUT with its record in a header comment ("verdict: ...", "status: open"),
ready to become a regression case in tests/diff/regressions/ once it is
explained. A program that one of our passes refuses or stops on is reduced
with cvise (Debian package cvise) when it is installed, else by deleting
lines: the reduced program must still fail in the same option set with the
same message (positions aside); it is kept beside the original as
pN.reduced.c. Programs that compile but compute another checksum are kept
whole: a reduction could bring in undefined behaviour and prove nothing.

usage: campaign.py --bin BUILD/bin --seeds FIRST-LAST --out DIR
                   [--jobs N] [--reduce-seconds S] [--peers sdcc,avr]
       campaign.py --bin BUILD/bin --reduce KEPT.c... [--reduce-seconds S]

With --reduce-seconds 0 a campaign only keeps; --reduce then reduces kept
programs later (each from the verdict in its header), one after another.

Prints a line a seed, then the counts: agreed, outside the dialect, and the
failures by kind. Status 1 when any seed fails or differs.
"""

import argparse
import collections
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import csmith_diff  # noqa: E402

COMPILE_FAILURE = re.compile(r"^FAIL kz8 (\S+): (.*)$")


def message_key(message):
    """A compiler message without its file name and positions, so that the
    reduced program's message still matches."""
    message = re.sub(r"\S+\.c\b", "FILE", message)
    return re.sub(r"\b\d+\b", "N", message).strip()


def compile_failure(verdict):
    """(option set, message key) of a verdict that one of our passes failed
    on, else None."""
    m = COMPILE_FAILURE.match(verdict)
    if not m:
        return None
    options = "" if m.group(1) == "(default)" else m.group(1)
    return options, message_key(m.group(2))


def fails_alike(program, bin_dir, options, key):
    """Whether kz8 with these options fails on the program with this message."""
    work = tempfile.mkdtemp(prefix="reduce-")
    try:
        csmith_diff.ours(program, options, bin_dir, work)
    except csmith_diff.Failure as failure:
        return message_key(str(failure).partition(": ")[2]) == key
    except csmith_diff.Outside:
        return False
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return False


def reduce_by_lines(program, test):
    """A small reducer for machines without cvise: deletes chunks of lines,
    halving the chunk when no chunk of its size can go."""
    with open(program) as f:
        lines = f.readlines()
    chunk = max(1, len(lines) // 2)
    while chunk >= 1:
        start, removed = 0, False
        while start < len(lines):
            trial = lines[:start] + lines[start + chunk:]
            with open(program, "w") as f:
                f.writelines(trial)
            if test():
                lines, removed = trial, True
            else:
                start += chunk
        with open(program, "w") as f:
            f.writelines(lines)
        if not removed:
            chunk //= 2


def reduce(program, out, bin_dir, options, key, seconds):
    """pN.reduced.c beside the kept program, or None when nothing could be
    shown to fail alike."""
    folder = tempfile.mkdtemp(prefix="reduce-")
    try:
        trial = os.path.join(folder, os.path.basename(program))
        shutil.copy(program, trial)
        if not fails_alike(trial, bin_dir, options, key):
            return None
        if shutil.which("cvise"):
            script = os.path.join(folder, "interesting.sh")
            with open(script, "w") as f:
                f.write("#!/bin/sh\nexec %s %s --interesting --bin %s --options '%s' --key '%s' %s\n" % (
                    sys.executable, os.path.abspath(__file__), bin_dir, options, key.replace("'", "'\\''"),
                    os.path.basename(program)))
            os.chmod(script, 0o755)
            try:
                # cvise takes the program's bare name, in its folder.
                subprocess.run(["cvise", "--n", "1", "--timeout", "60", script, os.path.basename(trial)],
                               cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=seconds)
            except subprocess.TimeoutExpired:
                pass  # the file holds the smallest program found so far
        else:
            reduce_by_lines(trial, lambda: fails_alike(trial, bin_dir, options, key))
        if not fails_alike(trial, bin_dir, options, key):
            return None
        reduced = os.path.join(out, os.path.basename(program)[:-2] + ".reduced.c")
        shutil.copy(trial, reduced)
        return reduced
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def header(seed, verdict, reduced):
    return ("/* Kept by tests/diff/campaign.py: csmith seed %d (csmith with the options\n"
            " * of tests/diff/csmith_diff.py)%s.\n * verdict: %s\n * status: open\n */\n"
            % (seed, ", reduced" if reduced else "", verdict.replace("*/", "* /")))


def one_seed(seed, args):
    work = tempfile.mkdtemp(prefix="campaign-")
    try:
        try:
            verdict, good, _ = csmith_diff.check_seed(seed, args, work)
        except csmith_diff.Failure as failure:
            verdict, good = "FAIL %s" % failure, False
        program = os.path.join(work, "p%d.c" % seed)
        if good or not os.path.exists(program):
            return verdict, good
        os.makedirs(args.out, exist_ok=True)
        with open(program) as f:
            text = f.read()
        with open(os.path.join(args.out, "p%d.c" % seed), "w") as f:
            f.write(header(seed, verdict, False) + text)
        failure = compile_failure(verdict)
        if failure and args.reduce_seconds > 0:
            reduced = reduce(program, args.out, args.bin, failure[0], failure[1], args.reduce_seconds)
            if reduced:
                with open(reduced) as f:
                    text = f.read()
                with open(reduced, "w") as f:
                    f.write(header(seed, verdict, True) + text)
        return verdict, good
    finally:
        shutil.rmtree(work, ignore_errors=True)


VERDICT = re.compile(r"^ \* verdict: (.*)$", re.M)
SEED = re.compile(r"csmith seed (\d+)")


def reduce_kept(args):
    """Reduces kept programs that one of our passes fails on; status 1 when
    one of them could not be reduced (it no longer fails alike)."""
    status = 0
    for kept in args.reduce:
        with open(kept) as f:
            text = f.read()
        verdict, seed = VERDICT.search(text), SEED.search(text)
        failure = compile_failure(verdict.group(1)) if verdict else None
        if not failure or not seed:
            print("%s: not a kept compile failure" % kept)
            status = 1
            continue
        reduced = reduce(kept, os.path.dirname(os.path.abspath(kept)), args.bin, failure[0], failure[1],
                         args.reduce_seconds)
        if not reduced:
            print("%s: does not fail alike any more" % kept)
            status = 1
            continue
        with open(reduced) as f:
            body = re.sub(r"\A/\* Kept by .*?\*/\n", "", f.read(), flags=re.S)
        with open(reduced, "w") as f:
            f.write(header(int(seed.group(1)), verdict.group(1), True) + body)
        print("%s: %d lines, was %d" % (reduced, body.count("\n"), text.count("\n")), flush=True)
    return status


def kind(verdict):
    if verdict.startswith("agree"):
        return "agree"
    if verdict.startswith("outside"):
        m = re.search(r"#error cp8 \S+ (.*?)\)?$", verdict)
        return "outside: " + (m.group(1) if m else verdict[len("outside the dialect ("):].rstrip(")"))
    failure = compile_failure(verdict)
    if failure:
        m = re.search(r"PANIC! .*|#error \S+", failure[1])
        return "FAIL " + (m.group(0) if m else failure[1][:60])
    return verdict.split(":")[0][:40]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--seeds", help="a range FIRST-LAST")
    parser.add_argument("--out", help="folder for the programs that do not agree")
    parser.add_argument("--jobs", type=int, default=2, help="seeds run side by side")
    parser.add_argument("--reduce-seconds", type=int, default=900, help="time to reduce one program")
    parser.add_argument("--peers", default="sdcc,avr", help="peers to compare with")
    parser.add_argument("--options", default=";".join(csmith_diff.OUR_OPTION_SETS), help="our option sets")
    parser.add_argument("--reduce", nargs="+", metavar="KEPT", help="reduce kept programs")
    parser.add_argument("--interesting", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--key", help=argparse.SUPPRESS)
    parser.add_argument("program", nargs="?", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    args.bin = os.path.abspath(args.bin)
    if args.interesting:
        # cvise's test: status 0 when the program still fails alike.
        return 0 if fails_alike(os.path.abspath(args.program), args.bin, args.options, args.key) else 1
    if args.reduce:
        return reduce_kept(args)
    if not args.seeds or not args.out:
        parser.error("--seeds and --out are needed")
    args.options = args.options.split(";")
    args.peers = [p for p in args.peers.split(",") if p]
    csmith_diff.check_tools(args.peers)
    first, _, last = args.seeds.partition("-")
    seeds = range(int(first), int(last or first) + 1)
    counts = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for seed, (verdict, good) in zip(seeds, pool.map(lambda n: one_seed(n, args), seeds)):
            print("seed %d: %s" % (seed, verdict), flush=True)
            counts[kind(verdict)] += 1
    print("%d seeds:" % len(seeds))
    for name, count in counts.most_common():
        print("  %5d  %s" % (count, name))
    return 0 if all(k == "agree" or k.startswith("outside") for k in counts) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
