#!/usr/bin/env python3
"""Checks that co8 keeps what code does: runs each function of an assembly
unit before and after the optimizer on the simulator and compares.

usage: equiv8.py [options] UNIT.s...

A unit is assembly text in the code generator's style: functions between
"FL:" markers, each after its entry label (a unit without markers has no
function to check). For every unit the checker

1. runs co8 on it (with --co8-options), the unit as given is "before" and
   co8's output "after";
2. writes a world for it: every external data symbol as 8 or more bytes of
   RAM (page zero for "xref.b" names), a stub for every called function
   that is not in the unit, and a hang for every run-time routine that the
   test library (tests/sim/runtime) lacks; c_x, c_y and c_lreg come from
   the library;
3. builds two images, harness + world + before (or after) + the library,
   and runs every function from the same seeded states in each: all used
   RAM, the stack below the caller, the caller's arguments above it (64
   bytes) and the registers A, X, Y and the flags
   (interrupts masked) are noise from the state's seed, pointer variables
   (names used in "[...]") and, for half the states (every state with
   --window-registers), X and Y point into the window of data symbols;
4. compares after each call: all RAM below the stack but the static
   frames of functions (names with "$L"), and A or X where a
   "noa" or "nox" hint says the function returns them. A state in which
   the function does not come back before --steps instructions in "before"
   is not counted; when it comes back in "before" only, that is a fault.

Prints a line per unit; each difference with the function, the state's
seed and the bytes (by symbol) or registers that differ. Status 0 when all
agree, 1 on a difference, 2 on a failure of the tools.

With --random N the units are made by gen8.py instead (N functions,
--seed), in batches that fit the 32 Kbytes of code reachable by "call";
with --repeats they write pieces of code again, for code factorization
(--co8-options "-f 4").
With --after FILE the one unit is compared with FILE instead of co8's
output, which shows what the checker catches.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import run8  # noqa: E402

RUNTIME_SOURCES = os.path.join(HERE, "runtime")
DEFAULT_STATES = 6
DEFAULT_STEPS = 100000
# A unit with this text is not run: its code is for co8's text tests only.
TEXT_ONLY = "equiv8: text only"
# co8's "-d" text that switches off every rule and the scheduling pass: each
# letter with each digit.
NOTHING_REWRITTEN = "".join(letter + digit for letter in "abcdefghijklmnopqrstuvwxyz" for digit in "01234567")
SIMULATOR_TIMEOUT = 900   # seconds for one image's runs, on a busy machine

# The harness's control block at the top of RAM (absolute addresses): the
# case number and the state's seed (set by the simulator's commands), the
# function's address, and A, X and Y as the function returned them. Between
# it and the stack the function starts on lie the caller's arguments, noise
# like the stack below: a function reads its stack parameters there, which
# must never be the control block (the function's address differs between
# before and after whenever code above it changed size).
CONTROL = 0x17F0
ARGUMENTS = 64
STACK = CONTROL - 1 - ARGUMENTS
CONTROL_SIZE = 16
OUT_A = 6
OUT_X = 7
WINDOW_MINIMUM = 80   # a window pointer is its start plus 0 to 63, with room for a long after it


class Fault(Exception):
    """A tool failed (not a difference between before and after)."""


# --- Reading a unit ---------------------------------------------------------

LINE = re.compile(r"^(?:([A-Za-z_.$][\w.$]*)\s*:)?\s*(?:([A-Za-z_.][\w.]*)\s*(.*?))?\s*$")
CODE_MNEMONICS = {"call", "callf", "callr", "jp", "jpf"}
# Directives whose operands name no symbol of the code.
DIRECTIVES = {"bsct", "dc.b", "dc.l", "dc.w", "ds.b", "ds.l", "ds.w", "else", "end", "endif", "endm", "equ", "if",
              "include", "list", "macro", "nolist", "org", "scross", "section", "set", "switch", "xdef", "xref",
              "xref.b"}
RETURNS = {"ret", "retf", "iret"}
HINTS = {"noa", "nox", "nsa"}


def strip_comment(text):
    quote = None
    for k, c in enumerate(text):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == ";":
            return text[:k]
    return text


class Line:
    def __init__(self, text):
        match = LINE.match(strip_comment(text))
        self.label, self.mnemonic, self.operands = (match.group(1), (match.group(2) or "").lower(),
                                                    (match.group(3) or "").replace(" ", "").replace("\t", "")) \
            if match else (None, "", "")


class Function:
    def __init__(self, name, lines):
        self.name = name
        self.lines = lines
        self.returns = self.returned_registers()
        self.interrupt = any(line.mnemonic == "iret" for line in lines)
        # Called with callf when it returns with retf alone.
        self.far = any(line.mnemonic == "retf" for line in lines) and not any(
            line.mnemonic in ("ret", "iret") for line in lines)

    def returned_registers(self):
        """A or X where a noa or nox hint reaches a return (jumps followed)."""
        labels = {line.label: k for k, line in enumerate(self.lines) if line.label}
        found = set()
        for k, line in enumerate(self.lines):
            if line.mnemonic not in ("noa", "nox"):
                continue
            seen, j = set(), k + 1
            while j < len(self.lines) and j not in seen:
                seen.add(j)
                m, operand = self.lines[j].mnemonic, self.lines[j].operands
                if m in RETURNS:
                    found.add("A" if line.mnemonic == "noa" else "X")
                    break
                if m in ("call", "callf", "callr"):
                    break
                if m in ("jra", "jp", "jpf") and operand in labels:
                    j = labels[operand]
                    continue
                j += 1
        return found


class Unit:
    """What the checker needs to know of a unit: its functions, the names it
    defines and the external names it uses, by kind."""

    def __init__(self, text):
        self.text = text
        self.lines = [Line(t) for t in text.splitlines()]
        self.functions = []
        self.defined = {line.label for line in self.lines if line.label}
        self.page_zero = set()
        self.declared = set()
        self.public = set()
        self.find_functions()
        self.code, self.data, self.pointers, self.far_pointers, self.sizes = set(), set(), set(), set(), {}
        self.far_code = set()   # called or jumped to with callf or jpf
        for line in self.lines:
            if line.mnemonic in ("xref", "xref.b"):
                names = {n for n in line.operands.split(",") if n}
                self.declared |= names
                if line.mnemonic == "xref.b":
                    self.page_zero |= names
            elif line.mnemonic == "xdef":
                self.public |= {n for n in line.operands.split(",") if n}
        self.classify()

    def find_functions(self):
        inside, entry, body = False, None, []
        for line in self.lines:
            if line.label == "FL" and not line.mnemonic:
                if inside:
                    self.functions.append(Function(entry, body))
                    inside, body = False, []
                elif entry:
                    inside = True
                continue
            if inside:
                body.append(line)
            elif line.label and line.label != "VL":
                entry = line.label

    def classify(self):
        for line in self.lines:
            if not line.mnemonic or line.mnemonic in DIRECTIVES or line.mnemonic.startswith("."):
                continue
            if line.mnemonic in CODE_MNEMONICS and re.fullmatch(r"[A-Za-z_][\w.$]*", line.operands):
                self.code.add(line.operands)
                if line.mnemonic in ("callf", "jpf"):
                    self.far_code.add(line.operands)
                continue
            operands = re.sub(r"'[^']*'|\"[^\"]*\"", "", line.operands)
            for name in re.findall(r"(?<![\w.$])([A-Za-z_][\w$]*)", operands):
                self.data.add(name)
            for name, kind in re.findall(r"\[([A-Za-z_][\w$]*)(?:[+-]\d+)?\.?([wbe]?)\]", line.operands):
                (self.far_pointers if kind == "e" else self.pointers).add(name)
            for name, offset in re.findall(r"([A-Za-z_][\w$]*)\+(\d+)", line.operands):
                self.sizes[name] = max(self.sizes.get(name, 0), int(offset) + 4)
        registers = {"a", "x", "y", "xl", "xh", "yl", "yh", "sp", "cc", "s"}
        self.data = {n for n in self.data if n.lower() not in registers and n != "OFST" and not re.fullmatch(
            r"(high|low|page)", n)} - self.code
        self.code -= self.defined
        self.data -= self.defined

    def externals(self, more_undefined=()):
        return (self.code | self.data | set(more_undefined)) - self.defined


# --- The run-time library -----------------------------------------------------

def library_names():
    """The public names of the test run-time library."""
    names = set()
    if not os.path.isdir(RUNTIME_SOURCES):
        return names
    for name in os.listdir(RUNTIME_SOURCES):
        if name.endswith(".s"):
            for line in open(os.path.join(RUNTIME_SOURCES, name), errors="replace"):
                match = re.match(r"\s+xdef\s+(.*)", strip_comment(line))
                if match:
                    names |= {n.strip() for n in match.group(1).split(",") if n.strip()}
                match = re.match(r"\s*farform\s+(\w+)", strip_comment(line))
                if match:
                    names.add("d_" + match.group(1))
    return names


# --- The world and the harness ------------------------------------------------

HARNESS = r"""; Equivalence harness (written by equiv8.py). The simulator sets the case
; number and the seed in the control block and starts at __equiv_start; the
; run stops at __equiv_halt when the function has come back.
	xdef	__equiv_start, __equiv_halt, __equiv_missing
	xref	__equiv_cases, __equiv_far_cases, __equiv_pointers, __equiv_far_pointers, __equiv_window
	xref	__stack_limit
STACK:	equ	$%(stack)04x
CASE:	equ	$%(case)04x
SEED:	equ	$%(seed)04x
FUNCTION:	equ	$%(function)04x
OUT:	equ	$%(out)04x
IN:	equ	$%(in_)04x

	switch	.text
__equiv_start:
	ldw	x,#STACK
	ldw	sp,x
; Noise in all RAM below the stack limit, in the stack below its top and in
; the caller's arguments above it, up to the control block.
	clrw	y
1$:	cpw	y,#__stack_limit
	jruge	2$
	call	random
	ld	(y),a
	incw	y
	jra	1$
2$:	ldw	y,#STACK-63
3$:	call	random
	ld	(y),a
	incw	y
	cpw	y,#CASE
	jrne	3$
; Pointer variables point into the window; far ones with page 0.
	ldw	x,#__equiv_pointers
4$:	ldw	y,x
	ldw	y,(y)
	jreq	5$
	pushw	x
	pushw	y
	call	window_pointer
	popw	y
	ldw	(y),x
	popw	x
	incw	x
	incw	x
	jra	4$
5$:	ldw	x,#__equiv_far_pointers
6$:	ldw	y,x
	ldw	y,(y)
	jreq	7$
	pushw	x
	pushw	y
	call	window_pointer
	popw	y
	clr	(y)
	ldw	(1,y),x
	popw	x
	incw	x
	incw	x
	jra	6$
; The registers: A, X and Y noise, X and Y a window pointer half of the
; time; the flags noise with the interrupts masked.
7$:	call	random
	ld	IN,a
	call	random_word
	ldw	IN+1,x
	call	random_word
	ldw	IN+3,x
	call	random
	and	a,#$97
	or	a,#$28
	push	a
	ldw	x,CASE
	sllw	x
	addw	x,#__equiv_cases
	ldw	x,(x)
	ldw	FUNCTION,x
	ldw	x,CASE
	ld	a,(__equiv_far_cases,x)
	jreq	8$
; A function that returns with retf: its return frame (page 0) is pushed
; below the flags, and it is entered by a jump.
	pop	a
	push	#low(__equiv_back)
	push	#high(__equiv_back)
	push	#0
	push	a
	ldw	y,IN+3
	ldw	x,IN+1
	ld	a,IN
	pop	cc
	jp	[FUNCTION.w]
8$:	ldw	y,IN+3
	ldw	x,IN+1
	ld	a,IN
	pop	cc
	call	[FUNCTION.w]
__equiv_back:
	ld	OUT,a
	ldw	OUT+1,x
	ldw	OUT+3,y
__equiv_halt:
	jra	__equiv_halt
; A run-time routine that the test library lacks: the state is not counted.
__equiv_missing:
	jra	__equiv_missing

; The next noise byte (A) of the seed's sequence.
random:
	pushw	x
	ldw	x,SEED
	pushw	x
	sllw	x
	sllw	x
	addw	x,(1,sp)
	addw	x,#13849
	ldw	SEED,x
	ld	a,xh
	popw	x
	popw	x
	ret

; X: the window's start plus 0 to 63.
window_pointer:
	call	random
	and	a,#63
	clrw	x
	ld	xl,a
	addw	x,#__equiv_window
	ret

; X: a window pointer or two noise bytes (always a window pointer with
; --window-registers, when the word is patched into jra).
random_word:
	call	random
	srl	a
__equiv_noise_or_window:
	jrc	window_pointer
	call	random
	ld	xh,a
	call	random
	ld	xl,a
	ret
	end
""" % {"stack": STACK, "case": CONTROL, "seed": CONTROL + 2, "function": CONTROL + 4, "out": CONTROL + OUT_A,
       "in_": CONTROL + 11}


def stub(name, reads, window, seed, far=False):
    """A function the unit calls but does not define: it reads the registers
    that every call of it hands over (by hints) and some window bytes, and
    writes A, X, Y and some window bytes, all as a fixed function of them."""
    pick = random.Random("%s:%d" % (name, seed))
    lines = ["%s:" % name]
    byte = lambda: "%s+%d" % (window, pick.randrange(56))
    lines.append("\t%s\ta,%s" % ("xor" if "A" in reads else "ld", byte()))
    lines.append("\tadd\ta,#%d" % pick.randrange(256))
    lines.append("\tld\t%s,a" % byte())
    if "X" in reads:
        lines.append("\taddw\tx,#%d" % pick.randrange(65536))
    else:
        lines.append("\tldw\tx,#%d" % pick.randrange(65536))
    lines.append("\tldw\t%s,x" % byte())
    lines.append("\tldw\ty,#%d" % pick.randrange(65536))
    lines.append("\t%s" % ("retf" if far or name.startswith("f_") else "ret"))
    return lines


def hinted_calls(unit):
    """name -> the registers that every call of it carries in by hints."""
    reads = {}
    for function in unit.functions:
        pending = set()
        for line in function.lines:
            if line.mnemonic == "noa":
                pending.add("A")
            elif line.mnemonic == "nox":
                pending.add("X")
            elif line.mnemonic in ("call", "callf"):
                name = line.operands
                reads[name] = reads.get(name, {"A", "X"}) & pending
                pending = set()
            elif line.mnemonic in RETURNS:
                pending = set()
    return reads


def world(unit, library, seed):
    """The assembly text that defines what the unit uses and lacks."""
    data = sorted(unit.data - library)
    page_zero = [n for n in data if n in unit.page_zero]
    near = [n for n in data if n not in unit.page_zero]
    calls = hinted_calls(unit)
    stubs = sorted(n for n in unit.code if not n.startswith(("c_", "d_")))
    missing = sorted(n for n in unit.code if n.startswith(("c_", "d_")) and n not in library)
    lines = ["; World of a unit (written by equiv8.py).",
             "\txdef\t__equiv_cases, __equiv_far_cases, __equiv_pointers, __equiv_far_pointers, __equiv_window",
             "\txref\t__equiv_missing"]
    for name in data + stubs + missing:
        lines.append("\txdef\t%s" % name)
    for function in unit.functions:
        lines.append("\txref\t%s" % function.name)
    size = lambda name: max(8, unit.sizes.get(name, 0))
    if page_zero:
        lines.append("\tswitch\t.ubsct")
        for name in page_zero:
            lines += ["%s:" % name, "\tds.b\t%d" % size(name)]
    lines += ["\tswitch\t.bss", "__equiv_window:"]
    total = 0
    for name in near:
        lines += ["%s:" % name, "\tds.b\t%d" % size(name)]
        total += size(name)
    lines += ["__equiv_scratch:", "\tds.b\t%d" % max(16, WINDOW_MINIMUM - total)]
    lines += ["\tswitch\t.text", "__equiv_cases:"]
    lines += ["\tdc.w\t%s" % function.name for function in unit.functions]
    lines.append("__equiv_far_cases:")
    lines += ["\tdc.b\t%d" % function.far for function in unit.functions] + ["\tdc.b\t0"]
    lines.append("__equiv_pointers:")
    lines += ["\tdc.w\t%s" % name for name in sorted(unit.pointers & set(data))] + ["\tdc.w\t0"]
    lines.append("__equiv_far_pointers:")
    lines += ["\tdc.w\t%s" % name for name in sorted(unit.far_pointers & set(data))] + ["\tdc.w\t0"]
    for name in stubs:
        lines += stub(name, calls.get(name, set()), "__equiv_window", seed, name in unit.far_code)
    for name in missing:
        lines += ["%s:" % name, "\tjra\t__equiv_missing"]
    lines.append("\tend")
    return "\n".join(lines) + "\n"


def without_optimizer_lines(text):
    """The unit as the assembler takes it: without the marker labels and
    the hints, which only co8 reads."""
    kept = []
    for raw in text.splitlines():
        line = Line(raw)
        if (line.label in ("FL", "VL") and not line.mnemonic) or (not line.label and line.mnemonic in HINTS):
            continue
        kept.append(raw)
    return "\n".join(kept) + "\n"


def with_entries_public(text, unit):
    """The unit with its functions' entry labels made public, before its
    "end" line, so that the world's case table reaches them."""
    extra = ["\txdef\t%s" % f.name for f in unit.functions if f.name not in unit.public]
    lines = text.splitlines()
    for k in range(len(lines) - 1, -1, -1):
        if Line(lines[k]).mnemonic == "end":
            return "\n".join(lines[:k] + extra + lines[k:]) + "\n"
    return "\n".join(lines + extra) + "\n"


def with_padding(text, padding):
    """The unit with padding lines before its "end" line."""
    lines = text.splitlines()
    for k in range(len(lines) - 1, -1, -1):
        if Line(lines[k]).mnemonic == "end":
            return "\n".join(lines[:k]) + "\n" + "".join(padding) + "\n".join(lines[k:]) + "\n"
    return text + "".join(padding)


def unit_section_sizes(load_map, stem):
    """Sizes of the unit's code sections in an image, by name."""
    return {name: size for _, size, name, attributes, file in load_map.sections
            if file == stem + ".o" and attributes.startswith("code")}


# --- Building and running ----------------------------------------------------

class Tools:
    def __init__(self, bin_dir, runtime, co8_options, steps, window_registers=False):
        self.ca8 = run8.find_program("ca8", bin_dir, None)
        self.co8 = run8.find_program("co8", bin_dir, None)
        self.ld8test = run8.find_program("ld8test", bin_dir, None)
        self.sstm8 = run8.find_program("sstm8", None, None)
        self.runtime = runtime
        self.co8_options = co8_options
        self.steps = steps
        self.window_registers = window_registers
        self.library = library_names()


def assemble(tools, source, obj):
    result = subprocess.run([tools.ca8, "-i", HERE, "-o", obj, source], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, universal_newlines=True, errors="replace")
    return result.returncode, result.stdout


def undefined_names(messages):
    return set(re.findall(r"symbol (\S+) not defined", messages))


def harness(window_registers):
    """The harness text; with window_registers X and Y point into the window
    in every state (for functions that take pointers in registers and read
    through them: from noise they could read the code, which differs)."""
    if not window_registers:
        return HARNESS
    return HARNESS.replace("__equiv_noise_or_window:\n\tjrc\twindow_pointer", "\tjra\twindow_pointer", 1)


def build_image(tools, work, stem, unit_text, unit, world_text):
    """Assembles harness, world and unit and loads them with the library;
    returns the image's path and its map."""
    for name, text in (("harness.s", harness(tools.window_registers)), ("world.s", world_text),
                       (stem + ".s", unit_text)):
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    objects = []
    for name in ("harness", "world", stem):
        status, messages = assemble(tools, os.path.join(work, name + ".s"), os.path.join(work, name + ".o"))
        if status != 0:
            raise Fault("ca8 %s.s failed:\n%s" % (name, messages.rstrip()))
        objects.append(name + ".o")
    library = []
    for member in run8.runtime_members(tools.runtime, tools.ca8, work):
        library += ["-l", member]
    image, map_path = stem + ".ihx", stem + ".map"
    run8.run_tool([tools.ld8test, "-p", os.path.join(HERE, "stm8.place"), "-o", image, "-m", map_path] + objects +
                  library, "ld8test", cwd=work)
    with open(os.path.join(work, map_path)) as f:
        return image, run8.LoadMap(f.read())


class Outcome:
    def __init__(self, finished, where, ram, control, simulator_died=False):
        self.finished = finished
        self.where = where
        self.ram = ram
        self.control = control
        self.simulator_died = simulator_died


class SimulatorDied(Fault):
    """The simulator itself ended abnormally (a crash inside it, seen from
    some states where the code under test runs wild)."""


def run_image(tools, work, image, load_map, runs):
    """Runs (case, seed) pairs; returns an Outcome for each."""
    start = load_map.address("__equiv_start")
    halt = load_map.address("__equiv_halt")
    limit = load_map.address("__stack_limit")
    sim = run8.Simulation(image)
    sim.add("break 0x%04x" % halt)
    plan = []
    for case, seed in runs:
        sim.add("set memory rom 0x%04x 0x%02x 0x%02x 0x%02x 0x%02x" % (CONTROL, case >> 8, case & 0xFF, seed >> 8,
                                                                      seed & 0xFF))
        # RAM between the data and the harness's noisy stack holds what an
        # earlier run left there, which may differ between before and after
        # without a fault (stack bytes of another function): each run finds
        # it cleared.
        sim.add("fill rom 0x%04x 0x%04x 0" % (limit, STACK - 64))
        sim.add("pc 0x%04x" % start)
        step = sim.add("step %d" % tools.steps)
        ram = sim.add("dump /h rom 0x0000 0x%04x 16" % (limit - 1)) if limit > 0 else None
        control = sim.add("dump /h rom 0x%04x 0x%04x 16" % (CONTROL, CONTROL + CONTROL_SIZE - 1))
        plan.append((step, ram, control))
    commands = os.path.join(work, image + ".commands")
    with open(commands, "w") as f:
        f.write(sim.text())
    try:
        result = subprocess.run([tools.sstm8, "-C", os.path.basename(commands)], cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                                errors="replace", timeout=SIMULATOR_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Fault("%s: the simulator did not finish within %d seconds" % (image, SIMULATOR_TIMEOUT))
    with open(os.path.join(work, image + ".out"), "w") as f:
        f.write(result.stdout)
    if result.returncode != 0:
        if len(runs) == 1:
            raise SimulatorDied("%s: the simulator ended with status %d" % (image, result.returncode))
        # One state crashed the simulator and cut the output of the batch
        # short: run each state on its own, so that only that one is lost.
        outcomes = []
        for run in runs:
            try:
                outcomes += run_image(tools, work, image, load_map, [run])
            except SimulatorDied:
                outcomes.append(Outcome(False, None, [], [], simulator_died=True))
        return outcomes
    try:
        _, blocks = sim.split(result.stdout)
        outcomes = []
        for step, ram, control in plan:
            stop, _ = run8.Simulation.stop_of(blocks[step])
            where = stop[0] if stop else None
            finished = stop is not None and where == halt and stop[1].startswith("Breakpoint")
            outcomes.append(Outcome(finished, where,
                                    run8.Simulation.memory_of(blocks[ram], 0, limit - 1) if ram else [],
                                    run8.Simulation.memory_of(blocks[control], CONTROL,
                                                              CONTROL + CONTROL_SIZE - 1)))
        return outcomes
    except run8.HarnessError as error:
        raise Fault("%s: %s" % (image, error))


def symbol_at(load_map, address):
    """The name of a RAM byte: the nearest symbol at or below it, names of
    the program before those that the loader makes ("__...")."""
    best = None
    for name, value in list(load_map.public.items()) + [(n, v) for n, vs in load_map.local.items() for v in vs]:
        if value > address or value >= 0x8000:
            continue
        key = (value, not name.startswith("__"))
        if best is None or key > best[0]:
            best = (key, name)
    if best is None:
        return "0x%04x" % address
    (value, _), name = best
    return name if value == address else "%s+%d" % (name, address - value)


def differences(function, before, after, load_map):
    """What differs between two outcomes of one function and state."""
    if not before.finished:
        return []
    if not after.finished:
        return ["does not come back after co8 (stopped at 0x%04x)" % (after.where or 0)]
    found = []
    for address, (b, a) in enumerate(zip(before.ram, after.ram)):
        if b != a:
            name = symbol_at(load_map, address)
            # A static frame ("_f$L") holds a function's arguments and
            # locals only while it runs: nothing reads it after a return.
            if "$L" in name:
                continue
            found.append("%s: %02x before, %02x after" % (name, b, a))
    if "A" in function.returns and before.control[OUT_A] != after.control[OUT_A]:
        found.append("A returned: %02x before, %02x after" % (before.control[OUT_A], after.control[OUT_A]))
    if "X" in function.returns:
        xb = before.control[OUT_X] << 8 | before.control[OUT_X + 1]
        xa = after.control[OUT_X] << 8 | after.control[OUT_X + 1]
        if xb != xa:
            found.append("X returned: %04x before, %04x after" % (xb, xa))
    return found


class Report:
    def __init__(self, name):
        self.name = name
        self.functions = 0
        self.runs = 0
        self.compared = 0
        self.skipped = []
        self.notes = []
        self.faults = []   # (function, seed, [difference])

    def line(self):
        text = "%s: %d functions, %d of %d runs compared" % (self.name, self.functions, self.compared, self.runs)
        if self.notes:
            text += " (%s)" % "; ".join(self.notes)
        if self.skipped:
            text += "; skipped: " + "; ".join(self.skipped)
        if self.faults:
            return text + ", %d differ" % len(self.faults)
        return text + (", all equal" if self.compared else "")


def state_seeds(seed, path, count):
    # From the unit's file name, not its folder: a unit checked from a
    # fresh temporary folder each time still gets the same states.
    pick = random.Random("%d:%s" % (seed, os.path.basename(path)))
    return [pick.randrange(1, 65536) for _ in range(count)]


def optimize(tools, source, options, report):
    """co8's output for a unit, or None when co8 fails (which the report
    then tells)."""
    optimized = subprocess.run([tools.co8] + tools.co8_options + options + [source], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, universal_newlines=True, errors="replace")
    if optimized.returncode == 0:
        return optimized.stdout
    message = optimized.stderr.strip()
    # A message of co8's own about its input; anything else (a crash, a
    # sanitizer's report) is a fault of co8.
    if optimized.returncode == 1 and re.fullmatch(r"co8: [^\n]*", message):
        report.skipped.append("co8 refuses it: " + message)
    else:
        report.faults.append(("(unit)", 0, ["co8 failed with status %d: %s" % (
            optimized.returncode, " / ".join(message.splitlines()[:3]))]))
    return None


def probe_unit(tools, work, stem, text):
    """Assembles the unit alone, declaring external what it uses without
    declaring it. Returns those names, ca8's status and its messages."""
    probe = os.path.join(work, stem + ".probe.s")
    extra = set()
    for _ in range(2):
        with open(probe, "w") as f:
            f.write("".join("\txref\t%s\n" % name for name in sorted(extra)) + text)
        status, messages = assemble(tools, probe, os.path.join(work, stem + ".probe.o"))
        if status == 0:
            break
        extra |= undefined_names(messages)
    return extra, status, messages


def c_name(label):
    """The C name of a function's entry label: "_name" or, static, "L12_name"."""
    m = re.fullmatch(r"(?:L\d+)?_(\w+)", label)
    return m.group(1) if m else label


def check_unit(tools, path, text, args, work):
    """Checks one unit; returns its Report."""
    report = Report(path)
    unit = Unit(text)
    checked = [f for f in unit.functions if not f.interrupt]
    report.skipped += ["%s (interrupt function)" % f.name for f in unit.functions if f.interrupt]
    if args.function:
        checked = [f for f in checked if f.name in args.function]
    if args.skip_function:
        skipped = [f for f in checked if c_name(f.name) in args.skip_function]
        report.skipped += ["%s (left out)" % f.name for f in skipped]
        checked = [f for f in checked if f not in skipped]
    if not checked:
        report.skipped.append("no function")
        return report
    if TEXT_ONLY in text:
        report.skipped.append("text only")
        return report
    stem = re.sub(r"\W", "_", os.path.splitext(os.path.basename(path))[0])
    source = os.path.join(work, stem + ".input.s")
    with open(source, "w") as f:
        f.write(text)
    if args.after:
        after = without_optimizer_lines(open(args.after, errors="replace").read())
    else:
        after = optimize(tools, source, [], report)
        if after is None:
            return report

    # Names that the unit uses without declaring them become external.
    extra, status, messages = probe_unit(tools, work, stem, without_optimizer_lines(text))
    if status == 0:
        text = without_optimizer_lines(text)
    elif not args.after:
        # Code that the assembler takes only once co8 has made it fit (a
        # long pointer indexed by Y outside page zero): "before" is co8's
        # output with every rule and the scheduling switched off.
        baseline = optimize(tools, source, ["-d", NOTHING_REWRITTEN], report)
        if baseline is None:
            return report
        extra, status, _ = probe_unit(tools, work, stem, baseline)
        if status == 0:
            text = baseline
            report.notes.append("before: co8 without rewrites")
    if status != 0:
        refusal = "ca8 refuses it: " + messages.strip().splitlines()[0]
        if args.strict:
            report.faults.append(("(unit)", 0, [refusal]))
        else:
            report.skipped.append(refusal)
        return report
    declarations = "".join("\txref\t%s\n" % name for name in sorted(extra))
    before_text = with_entries_public(declarations + text, unit)
    after_text = with_entries_public(declarations + after, unit)
    unit.data |= {n for n in extra if n not in unit.code}

    world_text = world(unit, tools.library, args.seed)
    seeds = state_seeds(args.seed, path, args.states)
    runs = [(k, seed) for k, function in enumerate(unit.functions) if function in checked for seed in seeds]
    outcomes = {}
    report.functions = len(checked)
    report.runs = len(runs)
    built = {}
    for side, unit_text in (("before", before_text), ("after", after_text)):
        side_work = os.path.join(work, side)
        os.makedirs(side_work, exist_ok=True)
        try:
            built[side] = build_image(tools, side_work, stem, unit_text, unit, world_text)
        except Fault as fault:
            if side == "before" or not str(fault).startswith("ca8 %s.s" % stem):
                raise
            report.faults.append(("(unit)", 0, ["co8's output does not assemble: " + str(fault).splitlines()[1]]))
            return report
    # Constants placed after the code move when co8 changes the code's size,
    # and with them every address of a constant that the code leaves in
    # memory (a string's address in c_x): the shorter side's sections are
    # padded to the longer side's sizes, so that only the code differs.
    padding = {"before": [], "after": []}
    sizes = {side: unit_section_sizes(load_map, stem) for side, (_, load_map) in built.items()}
    for name in sizes["before"]:
        gap = sizes["after"].get(name, 0) - sizes["before"][name]
        if gap:
            padding["before" if gap > 0 else "after"].append("\tswitch\t%s\n\tds.b\t%d\n" % (name, abs(gap)))
    for side, unit_text in (("before", before_text), ("after", after_text)):
        side_work = os.path.join(work, side)
        if padding[side]:
            built[side] = build_image(tools, side_work, stem, with_padding(unit_text, padding[side]), unit,
                                      world_text)
        image, load_map = built[side]
        outcomes[side] = (run_image(tools, side_work, image, load_map, runs), load_map)
    for k, (case, seed) in enumerate(runs):
        before, after = outcomes["before"][0][k], outcomes["after"][0][k]
        if before.simulator_died or after.simulator_died:
            report.notes.append("%s seed %d not compared: the simulator crashed" % (unit.functions[case].name, seed))
            continue
        if before.finished:
            report.compared += 1
        found = differences(unit.functions[case], before, after, outcomes["after"][1])
        if found:
            report.faults.append((unit.functions[case].name, seed, found))
    return report


def check_units(tools, units, args):
    """units: (name, text) pairs. Returns the reports."""
    base = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="equiv8-")
    os.makedirs(base, exist_ok=True)
    try:
        def one(item):
            k, (name, text) = item
            work = os.path.join(base, "%03d" % k)
            os.makedirs(work, exist_ok=True)
            return check_unit(tools, name, text, args, work)
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            return list(pool.map(one, enumerate(units)))
    finally:
        if not args.work:
            shutil.rmtree(base, ignore_errors=True)


def random_units(args):
    import gen8
    units = []
    remaining, batch = args.random, 0
    while remaining > 0:
        count = min(remaining, args.batch)
        units.append(("random seed %d batch %d" % (args.seed, batch),
                      gen8.unit(count, seed=args.seed * 1000 + batch, library=library_names(),
                                aliasing=args.aliasing, repeats=args.repeats, far=args.far)))
        remaining -= count
        batch += 1
    return units


def main(argv):
    parser = argparse.ArgumentParser(prog="equiv8", description="Runs code before and after co8 and compares.")
    parser.add_argument("units", nargs="*", metavar="UNIT", help="assembly units in the code generator's style")
    parser.add_argument("--bin", help="directory of co8, ca8 and ld8test (default: the PATH)")
    parser.add_argument("--runtime", help="directory of the run-time library's objects (default: its sources)")
    parser.add_argument("--co8-options", default="", help="options for co8, as one text")
    parser.add_argument("--only-rules", metavar="IDS", help="run only these rules of co8 (identifiers, blank "
                        "separated), all others switched off")
    parser.add_argument("--states", type=int, default=DEFAULT_STATES, help="states per function")
    parser.add_argument("--steps", type=int, default=DEFAULT_STEPS, help="instruction limit of one call")
    parser.add_argument("--seed", type=int, default=1, help="seed of the states (and of --random)")
    parser.add_argument("--function", action="append", help="check only this function (repeatable)")
    parser.add_argument("--skip-function", action="append", metavar="NAME", help="leave out the function of this C "
                        "name (repeatable)")
    parser.add_argument("--window-registers", action="store_true", help="X and Y point into the window in every "
                        "state, never noise")
    parser.add_argument("--after", metavar="FILE", help="compare the one unit with FILE instead of co8's output "
                        "(to check the checker)")
    parser.add_argument("--random", type=int, default=0, metavar="N", help="check N random functions of gen8.py")
    parser.add_argument("--repeats", action="store_true", help="random functions write pieces of code again, "
                        "for code factorization (co8 -f)")
    parser.add_argument("--far", action="store_true", help="random functions are called with callf and return "
                        "with retf (the far style of code factorization)")
    parser.add_argument("--batch", type=int, default=250, help="random functions per unit")
    parser.add_argument("--aliasing", action="store_true", help="random functions also keep values across lines "
                        "that may touch them through pointers or calls")
    parser.add_argument("--keep-failing", metavar="DIR", help="write each random unit that differs into DIR")
    parser.add_argument("--jobs", type=int, default=4, help="units checked at once")
    parser.add_argument("--strict", action="store_true", help="a unit with functions that the assembler refuses "
                        "is a failure, not skipped (unless it says \"%s\")" % TEXT_ONLY)
    parser.add_argument("--work", help="keep the work files in this directory")
    args = parser.parse_args(argv)
    try:
        co8_options = args.co8_options.split()
        if args.only_rules is not None:
            import co8_rules
            co8_options += co8_rules.disable_option(args.only_rules.split()).split()
        tools = Tools(args.bin, args.runtime, co8_options, args.steps, args.window_registers)
        units = [(path, open(path, errors="replace").read()) for path in args.units]
        if args.random:
            units += random_units(args)
        if not units:
            parser.error("no unit to check")
        if args.after and len(units) != 1:
            parser.error("--after takes one unit")
        reports = check_units(tools, units, args)
    except (Fault, run8.HarnessError) as fault:
        sys.stderr.write("equiv8: %s\n" % fault)
        return 2
    failed = False
    for (name, text), report in zip(units, reports):
        print(report.line())
        for function, seed, found in report.faults[:20]:
            print("  %s, state %d: %s" % (function, seed, "; ".join(found[:8])))
        if report.faults:
            failed = True
            if args.keep_failing:
                os.makedirs(args.keep_failing, exist_ok=True)
                path = os.path.join(args.keep_failing, re.sub(r"\W+", "-", name).strip("-") + ".s")
                with open(path, "w") as f:
                    f.write(text)
                print("  unit kept as %s (equiv8 %s --function %s shows one)" % (path, path, report.faults[0][0]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
