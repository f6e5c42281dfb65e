# lit configuration of the tests that run the Windows build under wine.
import os
import sys
import lit.formats

config.name = "kz8-windows"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)

site = lit_config.params.get("kz_site")
if site:
    lit_config.load_config(config, site)
config.test_exec_root = os.path.join(getattr(config, "kz_binary_dir", "/tmp"), "tests", "windows", "lit-out")

config.environment["PATH"] = os.pathsep.join(
    [config.llvm_tools_dir, config.environment.get("PATH", os.environ.get("PATH", ""))])
# Tests see a clean environment: no variable of the tool chain leaks in.
for name in ["KZTEMP", "TMP", "KZ8", "KZLIB"]:
    config.environment.pop(name, None)
# Wine in its own scratch prefix, quiet, without the .NET and HTML add-ons,
# and without a display: nothing may open a window.
config.environment["WINEPREFIX"] = config.kz_wine_prefix
config.environment["WINEDEBUG"] = "-all"
config.environment["WINEDLLOVERRIDES"] = "mscoree,mshtml="
config.environment.pop("DISPLAY", None)
config.environment.pop("WAYLAND_DISPLAY", None)
if "HOME" in os.environ:
    config.environment["HOME"] = os.environ["HOME"]

config.substitutions.append(("%python", sys.executable))
config.substitutions.append(("%wine", config.kz_wine))
config.substitutions.append(("%bin", config.kz_bin_dir))
config.substitutions.append(("%objdump", config.kz_objdump))
config.substitutions.append(("%windir", os.path.join(config.kz_wine_prefix, "drive_c", "windows")))
