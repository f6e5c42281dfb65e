"""Runs the Linux and the Windows programs on the same sources with the same
options and compares what they write.

    same_outputs.py LINUX_BIN WINDOWS_BIN WINE WORK SOURCE_ROOT

Each run has a folder of its own under WORK with a copy of its source, so
that both programs see the same relative names. Compared: the exit status,
the set of files written, object files byte for byte, and other files and
the messages line for line (Windows text files end lines in CR LF). The one
difference allowed is the date of the run, which an object's ".info."
section and a listing's page heading hold to the minute.

The whole chain (kz8 running cp8, cg8, co8 and ca8) compiles programs of the
execution corpus too, with the simulator's library folder in KZLIB, in the
default option set and with -no +debug (the corpus test beside this one runs
the Windows objects on the simulator). With +debug the header is copied
beside the source instead of found through -i: the debug records name each
file as it was opened, and a Windows program joins an include folder and a
name with a backslash where a Linux program writes a slash.
"""
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys

# Corpus programs that the chain compiles here: between them long and float
# arithmetic, bit-fields, structures by value, switch tables, far and eeprom
# data and the run-time library's calls.
CORPUS = ["tests/sim/corpus/%s.c" % name for name in
          ("arith32", "bitfields16", "eeprom", "float_filter", "long_math", "pointers_spaces",
           "struct_value", "switch_sparse")]
# In options and the environment, {root} stands for SOURCE_ROOT.
CORPUS_ENVIRONMENT = {"KZLIB": "{root}/tests/sim"}
CORPUS_HEADER = ["tests/sim/corpus/corpus.h"]

# (program, options, sources relative to SOURCE_ROOT, environment, files
# copied beside each source)
CASES = [
    ("ca8", [], ["tests/lit/ca8/*.s", "tests/lit/ca8-stm8/*.s", "tests/lit/sim/*.s",
                 "tests/sim/startup.s", "examples/*.s"], {}, []),
    ("ca8", ["-l", "-xx"], ["tests/lit/ca8/*.s", "tests/lit/sim/*.s", "examples/*.s"], {}, []),
    ("kz8", [], ["examples/*.s", "examples/*.c"], {}, []),
    ("kz8", ["-sp"], ["examples/*.c"], {}, []),
    ("kz8", ["-i{root}/tests/sim/corpus"], CORPUS, CORPUS_ENVIRONMENT, []),
    ("kz8", ["-no", "+debug"], CORPUS, CORPUS_ENVIRONMENT, CORPUS_HEADER),
]

DATE = re.compile(rb"[ 0-3][0-9] [A-Z][a-z][a-z] [0-9]{4} [0-2][0-9]:[0-5][0-9]")


def run(command, folder, environment):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, env=environment,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return result.returncode, result.stdout, result.stderr


def written(folder, inputs):
    files = {}
    for name in sorted(os.listdir(folder)):
        if name not in inputs:
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = DATE.sub(b"<date>", f.read())
    return files


def as_text(data):
    return data.replace(b"\r\n", b"\n")


def compare(case, linux_bin, windows_bin, wine, work):
    number, (program, options, source, environment, copied) = case
    name = os.path.basename(source)
    label = "%s %s %s" % (program, " ".join(options), os.path.relpath(source))
    results = []
    for host, command in (("linux", [os.path.join(linux_bin, program)]),
                          ("windows", [wine, os.path.join(windows_bin, program + ".exe")])):
        # Wine under load now and then loses a program's link to its server;
        # such a run is made again.
        for attempt in range(3):
            folder = os.path.join(work, str(number), host + str(attempt))
            os.makedirs(folder)
            shutil.copy(source, folder)
            for extra in copied:
                shutil.copy(extra, folder)
            status, out, err = run(command + options + [name], folder, environment)
            if b"wine client error" not in err:
                break
        results.append((status, out, err, written(folder, {name} | {os.path.basename(c) for c in copied})))
    (status_l, out_l, err_l, files_l), (status_w, out_w, err_w, files_w) = results
    faults = []
    if status_l != status_w:
        faults.append("status %d on Linux, %d on Windows" % (status_l, status_w))
    # kz8 names its temporaries uniquely; its passes' messages may show them.
    if program != "kz8" and (as_text(out_l), as_text(err_l)) != (as_text(out_w), as_text(err_w)):
        faults.append("messages differ:\n%s\n--- Windows:\n%s" % ((out_l + err_l).decode(errors="replace"),
                                                                 (out_w + err_w).decode(errors="replace")))
    if sorted(files_l) != sorted(files_w):
        faults.append("files written: %s on Linux, %s on Windows" % (sorted(files_l), sorted(files_w)))
    for file, data in files_l.items():
        other = files_w.get(file)
        if other is None:
            continue
        same = data == other if file.endswith(".o") else as_text(data) == as_text(other)
        if not same:
            faults.append("%s differs" % file)
    return label, faults


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: same_outputs.py LINUX_BIN WINDOWS_BIN WINE WORK SOURCE_ROOT")
    linux_bin, windows_bin, wine, work, root = sys.argv[1:]
    for program in ("ca8", "kz8"):
        if not os.path.exists(os.path.join(linux_bin, program)):
            sys.exit("%s is missing in %s: build the Linux tool chain there first" % (program, linux_bin))
    runs = []
    for program, options, patterns, additions, copied in CASES:
        options = [option.replace("{root}", root) for option in options]
        copied = [os.path.join(root, c) for c in copied]
        environment = dict(os.environ, **{k: v.replace("{root}", root) for k, v in additions.items()})
        for pattern in patterns:
            for source in sorted(glob.glob(os.path.join(root, pattern))):
                runs.append((program, options, source, environment, copied))
    if not runs:
        sys.exit("no sources found under %s" % root)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        for label, faults in pool.map(lambda case: compare(case, linux_bin, windows_bin, wine, work),
                                      enumerate(runs)):
            if faults:
                failed += 1
                print("%s:\n  %s" % (label, "\n  ".join(faults)))
    print("%d of %d runs differ" % (failed, len(runs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
