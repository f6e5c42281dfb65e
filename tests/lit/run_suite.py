"""Runs one lit suite of the tool chain in an execution folder of its own.

    run_suite.py LIT_PY SITE_FILE EXEC_BASE SUITE_DIR

lit keeps its outputs and its file of test times (.lit_test_times.txt) in the
execution folder, and rewrites that file at the end of every run. Suites
that run at once, as ctest runs them, and two ctest runs of one build at
once must therefore never share a folder: each run takes the first folder
EXEC_BASE/<suite>/<n> whose lock it can hold, and holds it to the end. A
lone run always gets folder 0, so nothing piles up.
"""
import fcntl
import os
import subprocess
import sys


def take_folder(base, name):
    n = 0
    while True:
        folder = os.path.join(base, name, str(n))
        os.makedirs(folder, exist_ok=True)
        lock = open(os.path.join(folder, ".lock"), "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return folder, lock
        except BlockingIOError:
            lock.close()
            n += 1


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: run_suite.py LIT_PY SITE_FILE EXEC_BASE SUITE_DIR")
    lit_py, site, base, suite = sys.argv[1:]
    folder, lock = take_folder(base, os.path.basename(os.path.normpath(suite)))
    with lock:
        return subprocess.call([sys.executable, lit_py, "-sv", "--param", "kz_site=" + site,
                                "--param", "kz_exec_root=" + folder, suite])


if __name__ == "__main__":
    sys.exit(main())
