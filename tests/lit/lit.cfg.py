# lit configuration for the black-box tests of the tool chain.
import os
import sys
import lit.formats

config.name = "kz8-toolchain"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test", ".s", ".c", ".kzf"]
config.excludes = ["Inputs", "lit.cfg.py", "lit.site.cfg.py.in"]
config.test_source_root = os.path.dirname(__file__)

site = lit_config.params.get("kz_site")
if site:
    lit_config.load_config(config, site)
config.test_exec_root = os.path.join(getattr(config, "kz_binary_dir", "/tmp"), "lit-out")

config.environment["PATH"] = os.pathsep.join(
    [config.kz_bin_dir, config.llvm_tools_dir, config.environment.get("PATH", os.environ.get("PATH", ""))])
# Tests see a clean environment: no variable of the tool chain leaks in.
for name in ["KZTEMP", "TMP", "KZ8", "KZLIB"]:
    config.environment.pop(name, None)
config.substitutions.append(("%python", sys.executable))
config.substitutions.append(("%bin", config.kz_bin_dir))
config.substitutions.append(("%srcroot", config.kz_source_dir))
