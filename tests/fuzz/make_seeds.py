#!/usr/bin/env python3
"""Gathers the seed inputs of the fuzz targets from the test suites: source
files of the lit tests and the split-file sections inside them, sorted by the
pass that reads them. Usage: make_seeds.py SOURCE_ROOT OUT_FOLDER"""
import pathlib
import re
import sys

KINDS = {
    "cp8": (".c", ".h", ".p"),
    "ca8": (".s", ".inc"),
    "co8": (".s",),
    "cg8": (".txt",),
}
# Which test folders feed which pass: the optimizer reads generated code, the
# assembler every assembly text, the generator the builder's texts.
FOLDERS = {
    "cp8": ("cp8", "sim", "kz8"),
    "ca8": ("ca8", "ca8-stm8", "co8", "sim"),
    "co8": ("co8", "sim"),
    "cg8": ("cg8", "sim"),
}
SECTION = re.compile(r"^#--- (\S+)\s*$")


def sections(text):
    name, lines = None, []
    for line in text.splitlines(keepends=True):
        m = SECTION.match(line)
        if m:
            if name:
                yield name, "".join(lines)
            name, lines = m.group(1), []
        elif name:
            lines.append(line)
    if name:
        yield name, "".join(lines)


def main():
    root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for tool, suffixes in KINDS.items():
        target = out / tool
        target.mkdir(parents=True, exist_ok=True)
        count = 0
        for folder in FOLDERS[tool]:
            for path in sorted((root / "tests" / "lit" / folder).rglob("*")):
                if not path.is_file():
                    continue
                if path.suffix in suffixes:
                    pieces = [(path.name, path.read_bytes())]
                elif path.suffix == ".test":
                    pieces = [(n, t.encode()) for n, t in sections(path.read_text(errors="replace"))
                              if pathlib.Path(n).suffix in suffixes]
                else:
                    continue
                for name, data in pieces:
                    if len(data) > 64 * 1024:
                        continue
                    count += 1
                    (target / f"{count:05d}-{pathlib.Path(name).name}").write_bytes(data)
        print(f"{tool}: {count} seeds")


if __name__ == "__main__":
    main()
