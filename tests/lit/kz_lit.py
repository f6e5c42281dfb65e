"""What the lit configurations of the tool chain share (tests/lit and
tests/windows). A module, not part of a configuration file, because lit's
workers must be able to import the test format."""
import os

import lit.formats
import lit.Test

# Independent programs that tests compare with or run on, by package.
PEERS = {"sdcc": "sdcc", "sdasstm8": "sdcc", "sstm8": "sdcc-ucsim"}


class PeerCheckedShTest(lit.formats.ShTest):
    """lit's shell tests, where a test that REQUIRES a missing peer program
    fails, naming the Debian package that brings it, instead of passing as
    unsupported."""

    def execute(self, test, lit_config):
        result = super().execute(test, lit_config)
        if result.code == lit.Test.UNSUPPORTED:
            missing = [f for f in test.getMissingRequiredFeatures() if f in PEERS]
            if missing:
                return lit.Test.Result(lit.Test.FAIL, "".join(
                    "%s is missing: install the Debian package %s\n" % (p, PEERS[p]) for p in missing))
        return result


def clear_tool_chain_environment(config):
    """Tests see a clean environment: no variable of the tool chain leaks in."""
    for name in ["KZTEMP", "TMP", "KZ8", "KZLIB"]:
        config.environment.pop(name, None)


def use_wine(config):
    """Wine in the build's scratch prefix, quiet, without the .NET and HTML
    add-ons and without a display: nothing may open a window. Under heavy
    load wine now and then loses a program's link to its server ("wine
    client error: ... sendmsg"), and the program ends without a word; a
    failed test is therefore run again, twice at most."""
    config.test_retry_attempts = 2
    config.environment["WINEPREFIX"] = config.kz_wine_prefix
    config.environment["WINEDEBUG"] = "-all"
    config.environment["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    config.environment.pop("DISPLAY", None)
    config.environment.pop("WAYLAND_DISPLAY", None)
    if "HOME" in os.environ:
        config.environment["HOME"] = os.environ["HOME"]
