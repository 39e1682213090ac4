#!/usr/bin/env python3
"""Runs the real host headless with --autoplay and checks with plistlib that the level got completed: on an
empty data folder twice (levels 1 and 2 of the first building), then the last level of the second building;
then the first and the last of these again with --one-tap, played with taps and holds only, and the two
levels of the second building that open the care close-ups; then the last of the first building from a count
far past it. A pack whose tool skeletons are missing fails, naming them, and counts nothing.

usage: AutoplayLevelE2E.py LUMARO CONTENT_DIR
"""
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile


def play(host, content, data, *extra, expect="lumaro: autoplay: level completed", code=0, cwd=None):
    cmd = [host, "--headless", "--autoplay", "--verbose", "--frames", "40000", "--seed", "5", "--data-dir", data,
           "--res", content, *extra]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=240, cwd=cwd)
    out = done.stdout + done.stderr
    if done.returncode != code or expect not in out:
        sys.exit(f"{' '.join(cmd)} ended with {done.returncode}:\n{out[-4000:]}")
    return out


def completed(data, building):
    with open(os.path.join(data, "settings.plist"), "rb") as f:
        return plistlib.load(f).get(f"Building{building}LevelsCompleted")


def check(data, building, level, out, run):
    if f"choose building {building}" not in out or f"choose level {level}" not in out:
        sys.exit(f"{run}: expected building {building}, level {level} to be chosen:\n{out[-4000:]}")
    if completed(data, building) != level:
        sys.exit(f"{run}: Building{building}LevelsCompleted is {completed(data, building)!r}, expected {level}")


def main():
    host, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        check(data, 1, 1, play(host, content, data), "first run")
        check(data, 1, 2, play(host, content, data), "second run")
    # The last level of the second building, which opens the germ, wax and x-ray games.
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.plist"), "wb") as f:
            plistlib.dump({"CurrentBuilding": 2, "Building2LevelsCompleted": 14}, f)
        check(data, 2, 15, play(host, content, data), "last level")
    # Tap-to-place: a tap on each tool, a tap (or a still hold) on each target, never a drag. Levels 5 and 6
    # of the second building open the two care close-ups, which the last level does not.
    for building, done, expected in ((1, 0, ": tap Thorn1"), (2, 14, ": tap Thorn1"),
                                     (2, 4, "open the game of TeethDirtCleaner"),
                                     (2, 5, "open the game of TeethHoleRepare")):
        with tempfile.TemporaryDirectory() as data:
            with open(os.path.join(data, "settings.plist"), "wb") as f:
                plistlib.dump({"CurrentBuilding": building, f"Building{building}LevelsCompleted": done}, f)
            run = f"taps only, building {building} level {done + 1}"
            out = play(host, content, data, "--one-tap")
            check(data, building, done + 1, out, run)
            decisions = [line for line in out.splitlines() if line.startswith("autoplay: frame")]
            dragged = [line for line in decisions if ": drag " in line or ": rub " in line]
            if dragged or not any(line.endswith(expected) for line in decisions):
                sys.exit(f"{run}: expected taps only and '{expected}':\n" + "\n".join(decisions[:40]))
            with open(os.path.join(data, "settings.plist"), "rb") as f:
                if "OneTapPlay" in plistlib.load(f):
                    sys.exit(f"{run}: --one-tap was saved in the settings")
    # A count no level has: the last level is the next open one, played once.
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.plist"), "wb") as f:
            plistlib.dump({"CurrentBuilding": 1, "Building1LevelsCompleted": 2147483647}, f)
        out = play(host, content, data)
        if "choose level 15" not in out:
            sys.exit(f"count past the last level: expected level 15 to be chosen:\n{out[-4000:]}")
    # Without tool skeletons the play scene cannot be played: exit 1, nothing counted. The pack is given
    # as a relative folder.
    with tempfile.TemporaryDirectory() as work:
        pack = os.path.join(work, "pack")
        shutil.copytree(content, pack, symlinks=False)
        for name in os.listdir(os.path.join(pack, "res", "Props")):
            if name.endswith(".json"):
                os.remove(os.path.join(pack, "res", "Props", name))
        data = os.path.join(work, "data")
        play(host, "pack", data, expect="lumaro: autoplay: missing content: res/Props/EPTool", code=1, cwd=work)
        if completed(data, 1) != 0:
            sys.exit(f"missing tools: Building1LevelsCompleted is {completed(data, 1)!r}, expected 0")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
