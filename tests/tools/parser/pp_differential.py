#!/usr/bin/env python3
"""Differential test of cp8's macro expansion against gcc's preprocessor.

Each source of the corpus is preprocessed by "cp8 -e" and by "gcc -E -P
-std=c89 -undef -nostdinc -w" (warnings off: they vary with gcc's version,
and only errors make a source fail). Both outputs are split into C tokens by
the tokenizer below, so that white space and line breaks do not count, and
then into cases at the identifiers that begin with "CASE_". Each case must
give the same tokens in both, unless the allow-list below explains the
difference by the rule of cp8 that makes it. A case that differs without an
entry, an entry whose case does not differ or does not exist, and a source
on which either program fails, fail the test.

usage: pp_differential.py CORPUS_DIR [--cp8 PROG] [--gcc PROG]
"""

import argparse
import os
import re
import subprocess
import sys

# Cases where cp8 differs from gcc by design, with the rule that makes the
# difference.
ALLOWED = {
    "CASE_blank_before_paren":
        'a function-like name that ends an expansion takes a "(" that follows '
        "the invocation only when no blank stands before it",
    "CASE_name_ends_line":
        "a function-like name that ends an expansion at the end of a line does "
        "not take the next line (only a name written in the line itself does); "
        'the line end is a blank before the "(", as above',
    "CASE_stringize_blanks":
        '"#" keeps the blank text between the tokens of its argument as '
        "written, comments included, instead of one blank",
    "CASE_defined_in_text":
        '"defined" is replaced by 1 or 0 in every line that is expanded, not '
        "only in #if",
}

# C89 preprocessing tokens; white space and comments separate them.
TOKEN = re.compile(
    r"""
    (?P<blank>\s+|/\*.*?\*/)
  | (?P<number>\.?[0-9](?:[eE][+-]|[0-9A-Za-z_.])*)
  | (?P<character>L?'(?:\\.|[^\\'\n])*'?)
  | (?P<string>L?"(?:\\.|[^\\"\n])*"?)
  | (?P<name>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<punctuator>\.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\#\#
                   |[][(){}.,;:?~!<>=+\-*/%&|^\#@])
  | (?P<other>.)
    """,
    re.S | re.X,
)


def tokens(text):
    result = []
    for match in TOKEN.finditer(text):
        if match.lastgroup != "blank":
            result.append(match.group())
    return result


def cases(token_list, source):
    """The tokens split at the CASE_ names: name -> tokens."""
    result = {}
    name = None
    for token in token_list:
        if token.startswith("CASE_"):
            if token in result:
                sys.exit("{}: case {} twice".format(source, token))
            name = token
            result[name] = []
        elif name is not None:
            result[name].append(token)
    return result


def run(command):
    completed = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if completed.returncode != 0 or completed.stderr:
        sys.exit("failed: {}\n{}".format(" ".join(command), completed.stderr))
    return completed.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("corpus")
    parser.add_argument("--cp8", default="cp8")
    parser.add_argument("--gcc", default="gcc")
    options = parser.parse_args()

    sources = sorted(f for f in os.listdir(options.corpus) if f.endswith(".c"))
    if not sources:
        sys.exit("no sources in " + options.corpus)
    failures = []
    seen = set()
    compared = 0
    for source in sources:
        path = os.path.join(options.corpus, source)
        ours = cases(tokens(run([options.cp8, "-e", path])), source)
        theirs = cases(
            tokens(run([options.gcc, "-E", "-P", "-std=c89", "-undef", "-nostdinc", "-w", path])), source)
        if sorted(ours) != sorted(theirs):
            failures.append("{}: the cases differ: {} / {}".format(source, sorted(ours), sorted(theirs)))
            continue
        for name in sorted(ours):
            seen.add(name)
            compared += 1
            same = ours[name] == theirs[name]
            if same and name in ALLOWED:
                failures.append("{} {}: allowed to differ, but the same: {}".format(source, name, " ".join(ours[name])))
            elif not same and name not in ALLOWED:
                failures.append("{} {}: differs\n  cp8: {}\n  gcc: {}".format(
                    source, name, " ".join(ours[name]), " ".join(theirs[name])))
            elif not same:
                print("{} {}: differs as allowed ({})".format(source, name, ALLOWED[name]))
    for name in sorted(set(ALLOWED) - seen):
        failures.append("{}: in the allow-list but in no source".format(name))
    for failure in failures:
        print(failure)
    print("{} cases compared, {} failures".format(compared, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
