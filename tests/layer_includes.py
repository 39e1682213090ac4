#!/usr/bin/env python3
"""Fails when a layer includes a header of a layer above it, or a library header it must keep private.

Usage: layer_includes.py SOURCE_DIR [LAYER_DIR]  (LAYER_DIR: check that folder as it stands, for the self-test)
"""
import pathlib
import re
import sys

# What each layer may include, by folder prefix: itself and the layers below it.
ALLOWED = {
    "spine": ["spine"],
    "engine": ["engine", "spine"],
    "backend/headless": ["backend/headless", "engine", "spine"],
    "backend/sdl": ["backend/sdl", "engine", "spine"],
    "game": ["game", "engine", "spine"],
    "content": ["content", "backend", "engine", "spine"],
    "tools": ["tools", "backend", "engine", "spine"],
    "host": ["host", "game", "content", "backend", "engine", "spine"],
}
LAYER_ROOTS = ("spine", "engine", "backend", "game", "content", "tools", "host")
# Third-party headers that stay inside .cpp files of the engine and the runtime, and out of the game entirely.
PRIVATE_LIBS = re.compile(r"#\s*include\s*<(SDL[^>]*|simdjson[^>]*|pugixml[^>]*|nlohmann/[^>]*)>")
QUOTED = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(rel):
    for layer in sorted(ALLOWED, key=len, reverse=True):
        if rel == layer or rel.startswith(layer + "/"):
            return layer
    return None


def problems(root, only=None):
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[:1]:
            continue
        rel = path.relative_to(root).as_posix()
        if only and not rel.startswith(only + "/"):
            continue
        layer = layer_of(rel)
        if layer is None:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = QUOTED.search(line)
            if m and m.group(1).split("/")[0] in LAYER_ROOTS:
                target = m.group(1)
                if not any(target.startswith(p + "/") for p in ALLOWED[layer]):
                    found.append(f"{rel}:{number}: {layer} includes \"{target}\" from a layer above it")
            lib = PRIVATE_LIBS.search(line)
            if lib and (layer == "game" or (layer in ("engine", "spine") and path.suffix == ".h")):
                found.append(f"{rel}:{number}: {layer} exposes <{lib.group(1)}>, which stays private")
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    found = problems(root, sys.argv[2] if len(sys.argv) > 2 else None)
    for line in found:
        print(line)
    print(f"layer includes: {len(found)} problem(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
