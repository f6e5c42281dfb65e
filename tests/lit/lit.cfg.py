# lit configuration for the black-box tests of the tool chain.
#
# One set of suites serves both builds. The Linux build's site file names its
# programs, which the tests run directly. The Windows build's site file
# (tests/windows) also names wine: the programs under test then run as their
# .exe under wine, through scripts of the same names, while the test-only
# programs (objdump8, ...) come from the Linux build, which the Windows build
# is told of. Tests that cannot hold on Windows say "UNSUPPORTED: windows".
#
# Parameters: kz_site, the site file of the build; kz_exec_root, the folder
# of this run's outputs (run_suite.py gives each run its own).
import os
import shutil
import sys

# The test format lives in a module, so that lit's workers can import it; no
# bytecode is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
from kz_lit import PEERS, PeerCheckedShTest, clear_tool_chain_environment, use_wine

# The tool chain's own programs: under wine, these run as their .exe.
TOOLS = ["kz8", "cp8", "cg8", "co8", "ca8"]

config.name = "kz8-toolchain"
# A test marked "REQUIRES: sstm8" (or another peer) fails, naming the
# package, when the program is missing: a skipped comparison must not pass
# unnoticed.
config.test_format = PeerCheckedShTest(execute_external=True)
config.suffixes = [".test", ".s", ".c", ".kzf"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)

site = lit_config.params.get("kz_site")
if not site:
    lit_config.fatal("no site file: run the suites through ctest (--param kz_site=...)")
lit_config.load_config(config, site)
config.test_exec_root = lit_config.params.get("kz_exec_root") or os.path.join(config.kz_binary_dir, "lit-out")

for peer in PEERS:
    if shutil.which(peer):
        config.available_features.add(peer)

clear_tool_chain_environment(config)
host_path = config.environment.get("PATH", os.environ.get("PATH", ""))


def write_script(path, text):
    """Writes an executable script, whole or not at all."""
    with open(path + ".new", "w") as f:
        f.write(text)
    os.chmod(path + ".new", 0o755)
    os.replace(path + ".new", path)


wine = getattr(config, "kz_wine", None)
if wine:
    # The Windows build: each program under test behind a script of its
    # name that runs it under wine, with Linux paths (wine reaches them as
    # drive Z:). Text files are written in text mode there, so lines end in
    # CR LF; diff takes them as the Linux lines.
    config.available_features.add("windows")
    if not os.path.exists(os.path.join(config.kz_test_tools_dir, "objdump8")):
        lit_config.fatal("the test-only programs of the Linux build are missing in %s: build it first, "
                         "or configure this build with -DKZ_NATIVE_BUILD_DIR=<Linux build folder>"
                         % config.kz_test_tools_dir)
    scripts = os.path.join(config.test_exec_root, "wine-bin")
    os.makedirs(scripts, exist_ok=True)
    for tool in TOOLS:
        exe = os.path.join(config.kz_bin_dir, tool + ".exe")
        if os.path.exists(exe):
            write_script(os.path.join(scripts, tool), '#!/bin/sh\nexec "%s" "%s" "$@"\n' % (wine, exe))
    write_script(os.path.join(scripts, "diff"),
                 '#!/bin/sh\nexec "%s" --strip-trailing-cr "$@"\n' % shutil.which("diff", path=host_path))
    config.environment["PATH"] = os.pathsep.join(
        [scripts, config.kz_test_tools_dir, config.llvm_tools_dir, host_path])
    use_wine(config)
    separator = "\\"
    host = "WIN32"
    exe, run = ".exe", wine
else:
    config.environment["PATH"] = os.pathsep.join(
        [config.kz_bin_dir, config.kz_test_tools_dir, config.llvm_tools_dir, host_path])
    separator = "/"
    host = "POSIX"
    exe, run = "", ""

# %seps: FileCheck variables of the separator that the tools put between a
# directory and a name: [[SEP]] as written, [[ESEP]] escaped in a C string.
# (lit reads a substitution as a regular-expression replacement, so each
# backslash in it is doubled.)
seps = "-DSEP='%s' -DESEP='%s'" % (separator, separator.replace("\\", "\\\\"))
config.substitutions.append(("%seps", seps.replace("\\", "\\\\")))
# %host: POSIX or WIN32, for check prefixes where the hosts' outputs differ
# in more than the separator.
config.substitutions.append(("%host", host))
# A program of the build under another name: "cp %bin/cg8%exe copy%exe"
# makes the copy, "%run copy%exe" runs it.
config.substitutions.append(("%exe", exe))
config.substitutions.append(("%run", run))

config.substitutions.append(("%python", sys.executable))
# %lit: the lit that runs these suites, for tests of the suites' own set-up.
import lit
config.substitutions.append(("%lit", "%s %s" % (sys.executable, os.path.join(
    os.path.dirname(os.path.dirname(os.path.abspath(lit.__file__))), "lit.py"))))
config.substitutions.append(("%bin", config.kz_bin_dir))
config.substitutions.append(("%srcroot", config.kz_source_dir))
config.substitutions.append(("%builddir", config.kz_binary_dir))
config.substitutions.append(("%cmake", getattr(config, "kz_cmake", "cmake")))
