#!/usr/bin/env python3
"""Runs the real host headless with --autoplay and checks with plistlib that the level got completed: on an
empty data folder twice (levels 1 and 2 of the first building), then the last level of the second building.

usage: AutoplayLevelE2E.py LUMARO CONTENT_DIR
"""
import os
import plistlib
import subprocess
import sys
import tempfile


def play(host, content, data):
    cmd = [host, "--headless", "--autoplay", "--verbose", "--frames", "40000", "--seed", "5", "--data-dir", data,
           "--res", content]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=240)
    out = done.stdout + done.stderr
    if done.returncode != 0 or "lumaro: autoplay: level completed" not in out:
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
    # The last level of the second building, which opens every kind of mini-game.
    with tempfile.TemporaryDirectory() as data:
        with open(os.path.join(data, "settings.plist"), "wb") as f:
            plistlib.dump({"CurrentBuilding": 2, "Building2LevelsCompleted": 14}, f)
        check(data, 2, 15, play(host, content, data), "last level")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
