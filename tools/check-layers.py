#!/usr/bin/env python3
"""Fails when an include runs back up the layers.

engine/ knows nothing of the game: it includes nothing from game/, art/ or app/, and
art/ nothing from game/ or app/. Inside game/ the folders are ordered
core < records < board < systems < services < ui < popups < scenes, and a file
includes only its own folder and the ones before it. Anything below announces to
what is above through events or a listener interface declared beside it.
"""
import pathlib
import re
import sys

GAME_ORDER = ["core", "records", "board", "systems", "services", "ui", "popups", "scenes"]
FORBIDDEN = {"engine": ("game", "art", "app"), "art": ("game", "app"), "game": ("app",)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def violation(source, target):
    """Why `source` may not include `target`, or None."""
    top, parts = source.parts[0], target.split("/")
    if parts[0] in FORBIDDEN.get(top, ()):
        return f"{top}/ may not include {parts[0]}/"
    if top == "game" and parts[0] == "game" and len(parts) > 2 and len(source.parts) > 2:
        here, there = source.parts[1], parts[1]
        if here in GAME_ORDER and there in GAME_ORDER and GAME_ORDER.index(there) > GAME_ORDER.index(here):
            return f"game/{here}/ comes before game/{there}/"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = []
    for top in FORBIDDEN:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            source = path.relative_to(root)
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                why = violation(source, match.group(1))
                if why:
                    faults.append(f"{source}:{number}: includes {match.group(1)}: {why}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
