"""The common part of the selection tests: each case is one function of
intermediate code; cg8 (and co8) turn it into assembly, the assembler into
an object; a driver calls every case on the simulator and the variables
are read back and compared with the bytes the host model expects.

A case provides: index, ir (the irasm text), describe(), data() (the
assembly lines of its variables), symbols() (the names to make public),
expected() ((name, bytes) pairs; a name "0x..." is an absolute address)."""

import argparse
import os
import subprocess
import tempfile

SIM_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def argument_parser(cases):
    """The options of every checker: the build's bin folder, the seed, the
    number of cases (default cases), the work folder, the pass marks
    (--min-executed, --max-unplaced), --co8 and -v. A checker adds its own
    before parsing."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--cases", type=int, default=cases)
    ap.add_argument("--work")
    ap.add_argument("--min-executed", type=float, default=0)
    ap.add_argument("--max-unplaced", type=float, default=0)
    ap.add_argument("--co8", action="store_true")
    ap.add_argument("-v", action="store_true")
    return ap


def work_folder(args, prefix):
    """The --work folder, made when missing, or a new temporary one."""
    work = args.work or tempfile.mkdtemp(prefix=prefix)
    os.makedirs(work, exist_ok=True)
    return work


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


class CompiledCase:
    """A generated case as the runner takes it: the case's index, IR text
    and tree (for describe), with the checker's functions that give its
    data lines, public names and expected bytes."""

    def __init__(self, case, data, symbols, expected):
        self.case = case
        self.index = case.index
        self.ir = case.ir
        self._data, self._symbols, self._expected = data, symbols, expected

    def describe(self):
        return self.case.tree

    def data(self):
        return self._data(self.case)

    def symbols(self):
        return self._symbols(self.case)

    def expected(self):
        return self._expected(self.case)


class Outcome:
    def __init__(self):
        self.executed = []      # the cases run on the simulator
        self.objects = []
        self.failures = 0
        self.skipped = {}       # internal-error text naming a part not built yet: count
        self.unplaced = []      # cases no evaluation order fits (VOID)


def compile_cases(cases, bin_dir, work, prefix, co8=False, verbose=False, unplaced=("VOID",)):
    """irasm, cg8 (with -no unless co8), co8 and ca8 for every case. A case
    that cg8 stops with one of the internal errors in unplaced (no
    evaluation order fitted the registers) is listed, not failed."""
    out = Outcome()
    tool = {name: os.path.join(bin_dir, name) for name in ("irasm", "cg8", "co8", "ca8")}
    for case in cases:
        base = os.path.join(work, "%s%d" % (prefix, case.index))
        with open(base + ".txt", "w") as f:
            f.write(case.ir)
        r = run([tool["irasm"], base + ".txt", "-o", base + ".ir"])
        if r.returncode != 0:
            print("case %d: irasm failed: %s\n  %s" % (case.index, r.stderr.strip(), case.describe()))
            out.failures += 1
            continue
        generated = base + (".cg.s" if co8 else ".s")
        r = run([tool["cg8"]] + ([] if co8 else ["-no"]) + ["-o", generated, base + ".ir"])
        if r.returncode != 0:
            text = (r.stdout + r.stderr).strip()
            if any(("PANIC! " + what) in text for what in unplaced):
                # Every evaluation order ran out of registers.
                out.unplaced.append(case.index)
                print("case %d: no evaluation order fits the registers (%s)\n  %s" % (
                    case.index, text[text.find("PANIC!"):].strip(), case.describe()))
                continue
            if "not built yet" in text:
                reason = text[text.find("PANIC!"):].strip()
                out.skipped[reason] = out.skipped.get(reason, 0) + 1
                if verbose:
                    print("case %d left out: %s" % (case.index, reason))
                continue
            print("case %d: cg8 failed: %s\n  %s" % (case.index, text, case.describe()))
            out.failures += 1
            continue
        if co8:
            r = run([tool["co8"], "-o", base + ".s", generated])
            if r.returncode != 0:
                print("case %d: co8 failed: %s\n  %s" % (case.index, (r.stdout + r.stderr).strip(), case.describe()))
                out.failures += 1
                continue
        r = run([tool["ca8"], "-i", SIM_DIR, "-o", base + ".o", base + ".s"])
        if r.returncode != 0:
            print("case %d: ca8 refused the code: %s\n  %s" % (case.index, (r.stdout + r.stderr).strip(),
                                                             case.describe()))
            out.failures += 1
            continue
        out.executed.append(case)
        out.objects.append(base + ".o")
    return out


def dump_label(name):
    """What run8 is asked to print: a symbol with its "_", or an address."""
    return name if name.startswith("0x") else "_" + name


def execute(out, bin_dir, work, steps_per_case):
    """Runs every compiled case in one simulator run and compares. Returns
    False when the run itself failed."""
    cases = out.executed
    if not cases:
        return True
    drive = ["\tswitch\t.text", "\txdef\t_main", "_main:"]
    for case in cases:
        drive += ["\txref\t_t%d" % case.index, "\tcall\t_t%d" % case.index]
    drive += ["\tclrw\tx", "\tret", "\tswitch\t.data"]
    path = os.path.join(work, "drive.s")
    command = [os.path.join(bin_dir, "run8"), path] + out.objects
    command += ["--steps", str(200000 + steps_per_case * len(cases))]
    for case in cases:
        drive += ["\txdef\t_%s" % name for name in case.symbols()]
        drive += case.data()
        for name, data in case.expected():
            command += ["-d", "%s:%d" % (dump_label(name), len(data))]
    with open(path, "w") as f:
        f.write("\n".join(drive) + "\n")
    r = run(command)
    if r.returncode != 0:
        print("run8 failed: %s" % r.stderr.strip()[:3000])
        return False
    found = {}
    for line in r.stdout.splitlines():
        if (line.startswith("_") or line.startswith("0x")) and ":" in line:
            key, _, rest = line.partition(":")
            found[key] = bytes(int(b, 16) for b in rest.split())
    for case in cases:
        for name, data in case.expected():
            got = found.get(dump_label(name))
            if got != data:
                out.failures += 1
                print("case %d: %s expected %s found %s\n  %s" % (
                    case.index, name, data.hex(), got.hex() if got is not None else "nothing", case.describe()))
    return True


def summary(out, total, min_executed, max_unplaced):
    """Prints the counts; returns the exit status."""
    print("%d cases, %d executed, %d left out, %d without an evaluation order, %d failures" % (
        total, len(out.executed), sum(out.skipped.values()), len(out.unplaced), out.failures))
    for reason, count in sorted(out.skipped.items()):
        print("  left out %d: %s" % (count, reason))
    if len(out.unplaced) * 100 > max_unplaced * total:
        print("more than %g%% of the cases without an evaluation order" % max_unplaced)
        return 1
    if len(out.executed) * 100 < min_executed * total:
        print("fewer than %g%% of the cases executed" % min_executed)
        return 1
    return 1 if out.failures else 0
