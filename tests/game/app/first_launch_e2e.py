#!/usr/bin/env python3
"""Starts the real host headless on an empty data folder and checks the settings it leaves, with plistlib.

usage: first_launch_e2e.py LUMARO CONTENT_DIR
"""
import datetime
import os
import plistlib
import subprocess
import sys
import tempfile


def run(host, content, data):
    cmd = [host, "--headless", "--frames", "2", "--data-dir", data, "--res", content]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stdout}\n{done.stderr}")


def read(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def expect(settings, key, value):
    if key not in settings or settings[key] != value or type(settings[key]) is not type(value):
        sys.exit(f"{key}: expected {value!r}, found {settings.get(key, '(absent)')!r}")


def main():
    host, content = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as data:
        settings_path = os.path.join(data, "settings.plist")
        before = datetime.datetime.now().timetuple()
        run(host, content, data)
        after = datetime.datetime.now().timetuple()
        first = read(settings_path)
        expect(first, "IsOneTime", True)
        if (first.get("FirstHour"), first.get("FirstDate")) not in {
            (before.tm_year - 1900, before.tm_yday - 1), (after.tm_year - 1900, after.tm_yday - 1)}:
            sys.exit(f"FirstHour/FirstDate {first.get('FirstHour')}/{first.get('FirstDate')} are not today")
        for key, value in [("FirstMail", 0), ("Building1LevelsCompleted", 0), ("Level", 1),
                           ("CurrentBuilding", 1), ("sound", True), ("music", True)]:
            expect(first, key, value)

        run(host, content, data)
        second = read(settings_path)
        if second != first:
            sys.exit(f"a second start changed the settings:\n{first}\n{second}")

        # Values another tool writes are what the game reads back (a file it could not read would be
        # moved aside and the defaults would come back).
        edited = dict(first, FirstHour=100, FirstDate=200, FirstMail=1, CurrentBuilding=2,
                      Building2LevelsCompleted=4, Level=3, music=False, sound=False)
        with open(settings_path, "wb") as f:
            plistlib.dump(edited, f)
        run(host, content, data)
        third = read(settings_path)
        if third != edited:
            sys.exit(f"the game did not keep the values plistlib wrote:\n{edited}\n{third}")
        damaged = [n for n in os.listdir(data) if "damaged" in n]
        if damaged:
            sys.exit(f"the settings file was set aside as damaged: {damaged}")


if __name__ == "__main__":
    main()
