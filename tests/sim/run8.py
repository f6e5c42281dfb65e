#!/usr/bin/env python3
"""Runs STM8 programs of the tool chain on the simulator sstm8.

usage: run8.py [options] PROGRAM...

Each PROGRAM is an object file of ca8, or an assembly source (".s"), which
is assembled first (with this directory on the include path, where
"macro.sm8" lies). The start-up code (startup.s beside this script) is
assembled and loaded with them by ld8test, and after them the members of
the test run-time library (runtime/ beside this script, or the objects of
--runtime) that they need; the simulator then runs the
image from reset until the start-up code's halt loop, in three stages that
each stop at a breakpoint: reset to the entry of _main, _main until it
returns, the return to the halt loop. Every stage has an instruction limit
(--steps) and the whole run a time limit (--timeout), so a program that
runs away or never returns fails instead of hanging.

Printed on success, one item a line:

  status 0x002a                  X as _main returned it
  cycles 57 main 12              simulator ticks from reset to the halt
                                 loop, and those of _main alone (entry to
                                 return, the call excluded)
  table at 0x0080a3 00 80 a3     each --symbol, in the order given, with
                                 the address's three bytes for tests to
                                 take apart
  result: 2a 00 ff               each --dump, in the order given

Status 0 when the program reached the halt loop; else 1 with the reason on
standard error (assembly or load errors, a stage that ran out of steps or
stopped elsewhere, an invalid instruction, a simulator that did not load
the image).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_STEPS = 1000000
DEFAULT_TIMEOUT = 120
RUNTIME_SOURCES = os.path.join(HERE, "runtime")

ENTRY_SYMBOL = "_main"
RETURN_SYMBOL = "__main_return"
HALT_SYMBOL = "__halt"
STATUS_SYMBOL = "__status"
# The halt loop, "jra *": what the image must hold there once loaded.
HALT_BYTES = [0x20, 0xFE]


class HarnessError(Exception):
    pass


class LoadMap:
    """The map that ld8test writes: sections and symbols."""

    def __init__(self, text):
        self.sections = []  # (address, size, name, attributes, file)
        self.public = {}
        self.local = {}     # name -> list of addresses
        for line in text.splitlines():
            words = line.split(" ", 5)
            if words[0] == "section":
                self.sections.append((int(words[1], 16), int(words[2]), words[3], words[4], words[5]))
            elif words[0] == "symbol":
                words = line.split(" ", 4)
                address = int(words[1], 16)
                if words[3] == "public":
                    self.public[words[2]] = address
                else:
                    self.local.setdefault(words[2], []).append(address)

    def address(self, name):
        if name in self.public:
            return self.public[name]
        found = self.local.get(name, [])
        if len(found) == 1:
            return found[0]
        if found:
            raise HarnessError("symbol %s is local to several files" % name)
        raise HarnessError("no symbol %s in the program" % name)

    def name_at(self, address):
        """The symbol at or nearest below an address, with the distance
        ("c_check+4"); None below every symbol."""
        best = None
        for name, value in list(self.public.items()) + [(n, v) for n, vs in self.local.items() for v in vs]:
            if value <= address and (best is None or value > best[1] or value == best[1] and name < best[0]):
                best = (name, value)
        if best is None:
            return None
        return best[0] if best[1] == address else "%s+%d" % (best[0], address - best[1])

    def code_bytes(self, files):
        """Bytes of the code sections (code and constants) of these files."""
        return sum(size for _, size, _, attributes, file in self.sections
                   if file in files and "code" in attributes.split(","))


# The independent programs that the harness runs, by the package that brings them.
PEER_PACKAGES = {"sstm8": "sdcc-ucsim"}


def find_program(name, bin_dir, given):
    if given:
        return os.path.abspath(given) if os.sep in given else given
    if bin_dir and os.path.exists(os.path.join(bin_dir, name)):
        return os.path.abspath(os.path.join(bin_dir, name))
    found = shutil.which(name)
    if not found:
        package = PEER_PACKAGES.get(name)
        raise HarnessError("cannot find %s" % name + (": install the Debian package %s" % package if package else ""))
    return found


def run_tool(command, what, cwd=None):
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            universal_newlines=True, errors="replace")
    if result.returncode != 0:
        raise HarnessError("%s failed:\n%s" % (what, result.stdout.rstrip()))
    return result.stdout


def parse_dump_request(text):
    """SYMBOL[+OFFSET][:COUNT] or ADDRESS[:COUNT] -> (label, symbol or None, offset, count)."""
    match = re.fullmatch(r"([A-Za-z_.$][\w.$]*|0[xX][0-9a-fA-F]+|\d+)(?:\+(0[xX][0-9a-fA-F]+|\d+))?(?::(\d+))?",
                         text)
    if not match:
        raise HarnessError("bad dump request %s (SYMBOL[+OFFSET][:COUNT] or ADDRESS[:COUNT])" % text)
    base, offset, count = match.group(1), match.group(2), match.group(3)
    label = text.split(":")[0]
    count = int(count) if count else 1
    if count < 1:
        raise HarnessError("bad dump request %s: the count must be at least 1" % text)
    offset = int(offset, 0) if offset else 0
    if re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", base):
        return label, None, int(base, 0) + offset, count
    return label, base, offset, count


class Simulation:
    """One command file for sstm8 and the reading of its output."""

    STOP = re.compile(r"^Stop at 0x([0-9a-fA-F]+): \((\d+)\) (.*)$")
    TICKS = re.compile(r"^Simulated (\d+) ticks")

    def __init__(self, image):
        self.commands = ['load "%s"' % image, "reset"]

    def add(self, command):
        self.commands.append(command)
        return len(self.commands) - 1

    def text(self):
        return "\n".join(self.commands + ["quit"]) + "\n"

    def split(self, output):
        """The output of each command, found after its echo."""
        lines = [line.replace("\x1b[0K", "").rstrip("\r") for line in output.splitlines()]
        blocks = [[] for _ in self.commands]
        current, at = None, 0
        for line in lines:
            if at < len(self.commands) and line == self.commands[at]:
                current, at = at, at + 1
            elif current is not None:
                blocks[current].append(line)
        if at != len(self.commands):
            raise HarnessError("simulator output not understood (no echo of '%s')" % self.commands[at])
        return lines, blocks

    @classmethod
    def stop_of(cls, block):
        stop, ticks = None, None
        for line in block:
            match = cls.STOP.match(line)
            if match:
                stop = (int(match.group(1), 16), match.group(3).strip())
            match = cls.TICKS.match(line)
            if match:
                ticks = int(match.group(1))
        return stop, ticks

    @staticmethod
    def memory_of(block, first, last):
        """Bytes first..last of a "dump /h rom" block."""
        memory = {}
        for line in block:
            words = line.split()
            if not words or not re.fullmatch(r"0x[0-9a-fA-F]+", words[0]):
                continue
            address = int(words[0], 16)
            if address < first or address > last:
                continue
            count = min(16, last - address + 1)
            for k, word in enumerate(words[1:1 + count]):
                if not re.fullmatch(r"[0-9a-fA-F]{2}", word):
                    break
                memory[address + k] = int(word, 16)
        missing = [a for a in range(first, last + 1) if a not in memory]
        if missing:
            raise HarnessError("simulator dump lacks address 0x%04x" % missing[0])
        return [memory[a] for a in range(first, last + 1)]


class Run:
    def __init__(self, status, cycles, main_cycles, dumps, load_map, program_files):
        self.status = status
        self.cycles = cycles
        self.main_cycles = main_cycles
        self.dumps = dumps  # (label, bytes)
        self.load_map = load_map
        self.program_files = program_files


def runtime_members(runtime, ca8, work):
    """The object files of the run-time library: those in the directory
    runtime, or, without one, its sources assembled into work/runtime."""
    if runtime:
        members = sorted(os.path.join(runtime, name) for name in os.listdir(runtime) if name.endswith(".o"))
        if not members:
            raise HarnessError("no run-time library objects in %s" % runtime)
        return [os.path.abspath(member) for member in members]
    target = os.path.join(work, "runtime")
    os.makedirs(target, exist_ok=True)
    members = []
    for name in sorted(os.listdir(RUNTIME_SOURCES)):
        if name.endswith(".s"):
            member = os.path.join(target, name[:-2] + ".o")
            run_tool([ca8, "-i", RUNTIME_SOURCES, "-o", member, os.path.join(RUNTIME_SOURCES, name)],
                     "assembling the run-time library")
            members.append(member)
    return members


def run_program(programs, dumps=(), steps=DEFAULT_STEPS, timeout=DEFAULT_TIMEOUT, work=None,
                bin_dir=None, ca8=None, ld8test=None, sstm8=None,
                place=os.path.join(HERE, "stm8.place"), startup=os.path.join(HERE, "startup.s"), runtime=None):
    """Assembles, loads and runs the programs; returns a Run or raises HarnessError.
    runtime: the directory of the run-time library's objects (None: its sources)."""
    if not programs:
        raise HarnessError("no program to run")
    requests = [parse_dump_request(d) for d in dumps]
    ca8 = find_program("ca8", bin_dir, ca8)
    ld8test = find_program("ld8test", bin_dir, ld8test)
    sstm8 = find_program("sstm8", None, sstm8)

    owned = work is None
    work = os.path.abspath(work) if work else tempfile.mkdtemp(prefix="run8-")
    os.makedirs(work, exist_ok=True)
    try:
        # ld8test runs in the work directory, where the start-up object is
        # simply "startup.o" in its messages.
        objects = ["startup.o"]
        run_tool([ca8, "-o", os.path.join(work, "startup.o"), startup], "assembling the start-up code")
        program_files = []
        for k, program in enumerate(programs):
            if program.lower().endswith(".s"):
                # Assembled into the work directory under the source's name.
                obj = os.path.splitext(os.path.basename(program))[0] + ".o"
                if obj in objects:
                    obj = "%d-%s" % (k, obj)
                run_tool([ca8, "-i", HERE, "-o", os.path.join(work, obj), program], "ca8 " + program)
            else:
                obj = os.path.abspath(program)
            objects.append(obj)
            program_files.append(obj)

        library = []
        for member in runtime_members(runtime, ca8, work):
            library += ["-l", member]
        image = os.path.join(work, "image.ihx")
        map_path = os.path.join(work, "image.map")
        run_tool([ld8test, "-p", os.path.abspath(place), "-o", image, "-m", map_path] + objects + library, "ld8test",
                 cwd=work)
        with open(map_path) as f:
            load_map = LoadMap(f.read())

        entry = load_map.address(ENTRY_SYMBOL)
        returned = load_map.address(RETURN_SYMBOL)
        halt = load_map.address(HALT_SYMBOL)
        status = load_map.address(STATUS_SYMBOL)
        ranges = []
        for label, symbol, offset, count in requests:
            first = (load_map.address(symbol) if symbol else 0) + offset
            ranges.append((label, first, first + count - 1))

        # Each stage's breakpoint is cleared once reached, so that a loop
        # back to the entry of _main does not end the next stage.
        sim = Simulation("image.ihx")
        for address in (entry, returned, halt):
            sim.add("break 0x%04x" % address)
        stages = []
        for name, address in ((ENTRY_SYMBOL, entry), ("the return of " + ENTRY_SYMBOL, returned),
                              ("the halt loop", halt)):
            stages.append((sim.add("step %d" % steps), name, address))
            if address != halt:
                sim.add("clear 0x%04x" % address)
        halt_dump = sim.add("dump /h rom 0x%04x 0x%04x 16" % (halt, halt + 1))
        status_dump = sim.add("dump /h rom 0x%04x 0x%04x 16" % (status, status + 1))
        dump_commands = [sim.add("dump /h rom 0x%04x 0x%04x 16" % (first, last)) for _, first, last in ranges]
        command_file = os.path.join(work, "commands.txt")
        with open(command_file, "w") as f:
            f.write(sim.text())

        # The command file loads the image itself: an image named on the
        # command line would be loaded only after the commands have run.
        try:
            result = subprocess.run([sstm8, "-C", "commands.txt"], cwd=work, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                                    universal_newlines=True, errors="replace")
        except subprocess.TimeoutExpired:
            raise HarnessError("the simulator did not finish within %d seconds" % timeout)
        with open(os.path.join(work, "simulator.txt"), "w") as f:
            f.write(result.stdout)
        lines, blocks = sim.split(result.stdout)
        if not any(re.match(r"^\d+ words read from image\.ihx", line) for line in lines):
            raise HarnessError("the simulator did not load the image")

        ticks = []
        for index, name, address in stages:
            stop, count = Simulation.stop_of(blocks[index])
            if stop is None or count is None:
                raise HarnessError("simulator output not understood while running to %s" % name)
            where, reason = stop
            if reason.startswith("stepped"):
                place = load_map.name_at(where)
                raise HarnessError("did not reach %s (0x%04x) within %d instructions (stopped at 0x%04x%s)"
                                   % (name, address, steps, where, " in " + place if place else ""))
            if where != address or not reason.startswith("Breakpoint"):
                raise HarnessError("did not reach %s (0x%04x): stopped at 0x%04x: %s" % (name, address, where, reason))
            ticks.append(count)
        if Simulation.memory_of(blocks[halt_dump], halt, halt + 1) != HALT_BYTES:
            raise HarnessError("the halt loop is not in the simulator's memory")
        high, low = Simulation.memory_of(blocks[status_dump], status, status + 1)
        values = [(label, Simulation.memory_of(blocks[command], first, last))
                  for (label, first, last), command in zip(ranges, dump_commands)]
        return Run(high << 8 | low, sum(ticks), ticks[1], values, load_map, program_files)
    finally:
        if owned:
            shutil.rmtree(work, ignore_errors=True)


def add_common_arguments(parser):
    parser.add_argument("programs", nargs="+", metavar="PROGRAM", help="object files or assembly sources")
    parser.add_argument("--steps", type=int, default=DEFAULT_STEPS,
                        help="instruction limit of each stage (default %d)" % DEFAULT_STEPS)
    parser.add_argument("--timeout", type=int, default=DEFAULT_TIMEOUT,
                        help="seconds the simulator may take (default %d)" % DEFAULT_TIMEOUT)
    parser.add_argument("--work", help="keep the work files (image, map, commands, output) in this directory")
    parser.add_argument("--bin", help="directory of ca8 and ld8test (default: the PATH)")
    parser.add_argument("--place", default=os.path.join(HERE, "stm8.place"), help="placement description")
    parser.add_argument("--startup", default=os.path.join(HERE, "startup.s"), help="start-up source")
    parser.add_argument("--runtime", help="directory of the run-time library's objects (default: its sources, "
                        "assembled for the run)")


def run_from_arguments(args, dumps=()):
    return run_program(args.programs, dumps, steps=args.steps, timeout=args.timeout, work=args.work,
                       bin_dir=args.bin, place=args.place, startup=args.startup, runtime=args.runtime)


def main(argv):
    parser = argparse.ArgumentParser(prog="run8", description="Runs STM8 programs on the simulator.")
    add_common_arguments(parser)
    parser.add_argument("-d", "--dump", action="append", default=[], metavar="WHAT",
                        help="memory to print after the run: SYMBOL[+OFFSET][:COUNT] or ADDRESS[:COUNT]")
    parser.add_argument("-s", "--symbol", action="append", default=[], metavar="NAME",
                        help="symbol whose address to print")
    args = parser.parse_args(argv)
    try:
        run = run_from_arguments(args, args.dump)
        addresses = [(name, run.load_map.address(name)) for name in args.symbol]
    except HarnessError as fault:
        sys.stderr.write("run8: %s\n" % fault)
        return 1
    print("status 0x%04x" % run.status)
    print("cycles %d main %d" % (run.cycles, run.main_cycles))
    for name, address in addresses:
        print("%s at 0x%06x %02x %02x %02x" % (name, address, address >> 16, address >> 8 & 0xFF, address & 0xFF))
    for label, values in run.dumps:
        print("%s: %s" % (label, " ".join("%02x" % v for v in values)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
