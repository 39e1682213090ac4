#!/usr/bin/env python3
"""Checks what liblumaro.so shows and that the program takes its engine from it:
- of the game's code and data the library exports only its entry point and what the program imports;
- no engine or runtime function is defined both in the program and in the library (a second copy would
  hold a second set of the engine's singletons, or live on interposition alone).

usage: library_exports.py LUMARO LIBLUMARO
"""
import re
import subprocess
import sys

ENGINE = re.compile(r"^(?:(?:typeinfo(?: name)?|vtable|VTT|guard variable) for |(?:non-)?virtual thunk to )?(?:stage|spine)::")


def symbols(*args):
    out = subprocess.run(["nm", "-C", *args], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # "address kind name", or "kind name" for an undefined symbol (no address).
        parts = line.split(None, 1 if line.startswith(" ") else 2)
        if len(parts) >= 2:
            yield parts[-2], parts[-1]


def main():
    program, library = sys.argv[1], sys.argv[2]
    exported = {name for kind, name in symbols("-D", "--defined-only", library)}
    imported = {name for kind, name in symbols("-D", "--undefined-only", program)}
    # Type identities are shown for every class (dynamic_cast across the boundary); code and data are what count.
    game = sorted(n for n in exported if not ENGINE.match(n) and n != "lumaroCreateApplication"
                  and not n.startswith("typeinfo"))
    extra = [n for n in game if n not in imported]
    if "lumaroCreateApplication" not in exported or extra:
        sys.exit(f"liblumaro.so exports game symbols the program does not use: {extra}")
    # Strong definitions only: inline functions and templates may be made in both and hold no state.
    strong = {"T", "D", "B", "R"}
    inside = {name for kind, name in symbols("--defined-only", library) if kind.upper() in strong}
    twice = sorted(name for kind, name in symbols("--defined-only", program)
                   if kind in strong and ENGINE.match(name) and name in inside)
    if twice:
        sys.exit(f"defined in the program and in liblumaro.so: {twice[:20]}")
    print(f"liblumaro.so exports {len(exported)} symbols, {len(game) + 1} of them the game's own; one engine")


if __name__ == "__main__":
    main()
