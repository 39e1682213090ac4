#!/usr/bin/env python3
"""Checks what liblumaro.so shows and that the program takes its engine from it:
- the library exports its entry point, no standard-library instantiation, and keeps most of the game inside;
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
    # Type identities are shown for every class (dynamic_cast across the boundary); code and data are what count.
    game = sorted(n for n in exported if not ENGINE.match(n) and n != "lumaroCreateApplication"
                  and not n.startswith("typeinfo"))
    if "lumaroCreateApplication" not in exported:
        sys.exit("liblumaro.so does not export lumaroCreateApplication")
    standard = [n for n in exported if n.startswith("std::") or n.startswith("void std::")]
    if standard:
        sys.exit(f"liblumaro.so exports standard-library instantiations: {standard[:10]}")
    inside = {name for kind, name in symbols("--defined-only", library) if kind in "Tt" and not ENGINE.match(name)
              and "std::" not in name.split("(")[0]}
    if len(game) * 2 > len(inside):
        sys.exit(f"liblumaro.so exports {len(game)} of the game's {len(inside)} functions")
    # Strong definitions only: inline functions and templates may be made in both and hold no state.
    strong = {"T", "D", "B", "R"}
    defined = {name for kind, name in symbols("--defined-only", library) if kind.upper() in strong}
    twice = sorted(name for kind, name in symbols("--defined-only", program)
                   if kind in strong and ENGINE.match(name) and name in defined)
    if twice:
        sys.exit(f"defined in the program and in liblumaro.so: {twice[:20]}")
    print(f"liblumaro.so exports {len(exported)} symbols, {len(game) + 1} of the game's own {len(inside)} functions; one engine")


if __name__ == "__main__":
    main()
