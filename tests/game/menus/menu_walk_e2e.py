#!/usr/bin/env python3
"""Walks the real host headless through the menus with a touch script (play, building 2, level 1) and
checks what it leaves: the chosen building in the settings, the level's analytics event in the host log,
and a review request only once a week has passed since the first launch.

usage: menu_walk_e2e.py LUMARO CONTENT_DIR
"""
import os
import plistlib
import subprocess
import sys
import tempfile

# Screen pixels (y down) of a 1920 x 1080 window: the play button, building 2, level 1's base on map 2.
WALK = """120 down 1 960 860
122 up 1 960 860
200 down 1 1460 540
202 up 1 1460 540
280 down 1 270 384
282 up 1 270 384
"""


def run(host, content, data, frames, script=None):
    cmd = [host, "--headless", "--frames", str(frames), "--data-dir", data, "--res", content]
    if script:
        cmd += ["--touch-script", script]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")


def read(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def host_log(data):
    path = os.path.join(data, "host.log")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def main():
    host, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        settings_path = os.path.join(data, "settings.plist")
        script = os.path.join(data, "walk.txt")
        with open(script, "w") as f:
            f.write(WALK)
        run(host, content, data, 320, script)
        settings = read(settings_path)
        if settings.get("CurrentBuilding") != 2:
            sys.exit(f"CurrentBuilding: expected 2, found {settings.get('CurrentBuilding', '(absent)')!r}")
        log = host_log(data)
        if log != ["logEvent Level_2_1"]:
            sys.exit(f"host log after the walk: expected one Level_2_1 event, found {log}")

        # A week after the first launch the title screen asks for a review, once.
        with open(settings_path, "wb") as f:
            plistlib.dump(dict(settings, FirstDate=settings["FirstDate"] - 7), f)
        for _ in range(2):
            run(host, content, data, 2)
        requests = [line for line in host_log(data) if line == "requestReview"]
        if len(requests) != 1:
            sys.exit(f"review requests after two later starts: expected 1, found {len(requests)}")
        if read(settings_path).get("FirstMail") != 1:
            sys.exit("FirstMail was not stored after the review request")


if __name__ == "__main__":
    main()
