#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show.

The characters are every printable ASCII one (digits, scores, names typed anywhere) and
every other character written in the given text files or folders (the game's sources and
its level and configuration files), raw or as an escape (\\xE2\\x98\\x85, \\u2605). Each
font keeps its outlines, hinting and kerning for those characters, so text is drawn as
on the desktop. Fails, naming the file, when a character is not in a font: the page
would show a box for it.

Usage: page-fonts.py OUT_DIR --font FONT.ttf [--font ...] TEXTS...
"""
import argparse
import pathlib
import re
import subprocess
import sys
import unicodedata

TEXT_SUFFIXES = {".cpp", ".h", ".json"}
# Runs of \xNN (UTF-8 bytes), \uXXXX and \UXXXXXXXX, in C++ literals and JSON strings.
BYTE_ESCAPES = re.compile(r"(?:\\x[0-9A-Fa-f]{2})+")
CODE_ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def characters_in(text):
    found = {ch for ch in text if ord(ch) > 0x7E}
    for run in BYTE_ESCAPES.findall(text):
        try:
            found.update(bytes.fromhex(run.replace("\\x", "")).decode("utf-8"))
        except UnicodeDecodeError:
            pass  # bytes, not text
    for short, long in CODE_ESCAPE.findall(text):
        found.add(chr(int(short or long, 16)))
    return {ch for ch in found if unicodedata.category(ch)[0] != "C"}  # no controls


def text_files(paths):
    for path in map(pathlib.Path, paths):
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*") if p.suffix in TEXT_SUFFIXES and p.is_file())
        else:
            yield path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--font", action="append", required=True)
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args()

    wanted = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    for path in text_files(args.texts):
        for ch in sorted(characters_in(path.read_text(encoding="utf-8"))):
            wanted.setdefault(ch, str(path))

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    unicodes = out / "characters.txt"
    unicodes.write_text("".join(f"{ord(ch):04X}\n" for ch in sorted(wanted)))
    faults = []
    for font_path in map(pathlib.Path, args.font):
        target = out / font_path.name
        # Debian's fonttools commands, whichever python3 comes first on the PATH.
        made = subprocess.run(["pyftsubset", str(font_path), f"--unicodes-file={unicodes}", f"--output-file={target}",
                        "--layout-features=*", "--legacy-kern",  # SDL_ttf kerns from the 'kern' table only
                        "--notdef-outline", "--name-IDs=*", "--name-languages=*"],
                              capture_output=True, text=True)
        if made.returncode != 0:  # its warnings (tables it drops) are noise otherwise
            print(made.stderr, file=sys.stderr)
            return 1
        cmap = subprocess.run(["ttx", "-q", "-t", "cmap", "-o", "-", str(target)], check=True,
                              capture_output=True, text=True).stdout
        kept = {int(code, 16) for code in re.findall(r'<map code="0x([0-9a-fA-F]+)"', cmap)}
        for ch, where in sorted(wanted.items()):
            if ord(ch) not in kept:
                faults.append(f"{where}: {ch!r} (U+{ord(ch):04X}) is not in {font_path.name}")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    print(f"{len(args.font)} fonts cut to {len(wanted)} characters in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
