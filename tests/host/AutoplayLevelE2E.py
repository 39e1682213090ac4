#!/usr/bin/env python3
"""Runs the real host headless with --autoplay on an empty data folder, twice, and checks with plistlib
that the first run completed level 1 of the first building and the second run the next open level.

usage: AutoplayLevelE2E.py LUMARO CONTENT_DIR
"""
import os
import plistlib
import subprocess
import sys
import tempfile


def play(host, content, data):
    cmd = [host, "--headless", "--autoplay", "--frames", "40000", "--seed", "5", "--data-dir", data,
           "--res", content]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=240)
    out = done.stdout + done.stderr
    if done.returncode != 0 or "lumaro: autoplay: level completed" not in out:
        sys.exit(f"{' '.join(cmd)} ended with {done.returncode}:\n{out[-4000:]}")
    return out


def completed(data):
    with open(os.path.join(data, "settings.plist"), "rb") as f:
        return plistlib.load(f).get("Building1LevelsCompleted")


def main():
    host, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        out = play(host, content, data)
        if "choose level 1" not in out or completed(data) != 1:
            sys.exit(f"first run: Building1LevelsCompleted is {completed(data)!r}, expected 1")
        out = play(host, content, data)
        if "choose level 2" not in out or completed(data) != 2:
            sys.exit(f"second run: Building1LevelsCompleted is {completed(data)!r}, expected 2")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
