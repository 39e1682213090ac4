#!/usr/bin/env python3
"""Installs the build into a temporary prefix, moves the prefix, and plays the installed program headless:
it must find its library and its content relative to itself.

usage: install_e2e.py CMAKE BUILD_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

EXPECTED = [
    "bin/lumaro",
    "lib/liblumaro.so.0",
    "share/lumaro/res/GameData.plist",
    "share/lumaro/fonts",
    "share/applications/lumaro.desktop",
    "share/metainfo/lumaro.metainfo.xml",
    "share/icons/hicolor/128x128/apps/lumaro.png",
    "share/man/man6/lumaro.6",
    "share/doc/lumaro/LICENSE",
]


def main():
    cmake, build = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        first = os.path.join(tmp, "first")
        done = subprocess.run([cmake, "--install", build, "--prefix", first], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"cmake --install failed:\n{done.stdout}\n{done.stderr}")
        missing = [p for p in EXPECTED if not os.path.exists(os.path.join(first, p))]
        if missing:
            sys.exit(f"not installed: {missing}")
        moved = os.path.join(tmp, "moved")
        shutil.move(first, moved)
        env = {k: v for k, v in os.environ.items() if k not in ("LUMARO_CONTENT_DIR", "LD_LIBRARY_PATH")}
        shot = os.path.join(tmp, "shot.png")
        cmd = [os.path.join(moved, "bin/lumaro"), "--headless", "--frames", "40", "--window", "480x270",
               "--data-dir", os.path.join(tmp, "data"), "--screenshot", shot]
        os.makedirs(os.path.join(tmp, "data"))
        done = subprocess.run(cmd, capture_output=True, text=True, env=env, cwd=tmp, timeout=60)
        out = done.stdout + done.stderr
        if done.returncode != 0 or "ran the game" not in out or not os.path.getsize(shot):
            sys.exit(f"the moved program did not play ({done.returncode}):\n{out}")
        if "content:" in out:
            sys.exit(f"the moved program found problems in its content:\n{out}")
        done = subprocess.run(cmd[:1] + ["--check-content"], capture_output=True, text=True, env=env, cwd=tmp)
        want = f"lumaro: {os.path.join(moved, 'share', 'lumaro')}: 0 problem(s)"
        if want not in done.stdout:
            sys.exit(f"the moved program does not play its own content: expected '{want}', got:\n{done.stdout}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
