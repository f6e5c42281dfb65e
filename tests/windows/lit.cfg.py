# lit configuration of the tests that run the Windows build under wine.
import os
import sys
import lit.formats

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lit"))
from kz_lit import clear_tool_chain_environment, use_wine

config.name = "kz8-windows"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)

site = lit_config.params.get("kz_site")
if site:
    lit_config.load_config(config, site)
config.test_exec_root = lit_config.params.get("kz_exec_root") or os.path.join(
    config.kz_binary_dir, "tests", "windows", "lit-out")

config.environment["PATH"] = os.pathsep.join(
    [config.llvm_tools_dir, config.environment.get("PATH", os.environ.get("PATH", ""))])
clear_tool_chain_environment(config)
use_wine(config)

config.substitutions.append(("%python", sys.executable))
config.substitutions.append(("%wine", config.kz_wine))
config.substitutions.append(("%bin", config.kz_bin_dir))
config.substitutions.append(("%native", config.kz_test_tools_dir))
config.substitutions.append(("%srcroot", config.kz_source_dir))
config.substitutions.append(("%objdump", config.kz_objdump))
config.substitutions.append(("%windir", os.path.join(config.kz_wine_prefix, "drive_c", "windows")))
