"""Two ctest runs of one build at once must both pass.

    concurrent_runs.py CTEST FOLDER

FOLDER/suites.cmake holds the ctest commands of a few lit suites of the
build. Each of two runs gets a ctest folder of its own (FOLDER/a, FOLDER/b;
ctest keeps its logs there) that takes in those commands, and both run with
-j2 at once, against the same build and its execution folders.
"""
import os
import shutil
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: concurrent_runs.py CTEST FOLDER")
    ctest, folder = sys.argv[1:]
    suites = os.path.join(folder, "suites.cmake")
    runs = []
    for name in ("a", "b"):
        run_folder = os.path.join(folder, name)
        shutil.rmtree(run_folder, ignore_errors=True)
        os.makedirs(run_folder)
        with open(os.path.join(run_folder, "CTestTestfile.cmake"), "w") as f:
            f.write("include([==[%s]==])\n" % suites)
        runs.append((name, subprocess.Popen([ctest, "--test-dir", run_folder, "-j2", "--output-on-failure"],
                                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
    failed = False
    for name, run in runs:
        output, _ = run.communicate()
        if run.returncode != 0 or "No tests were found" in output:
            print("run %s failed:\n%s" % (name, output))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
