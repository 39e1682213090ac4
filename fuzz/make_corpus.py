#!/usr/bin/env python3
"""Seeds every fuzzer with files of the default pack (and the small files checked in under fuzz/corpus).

usage: make_corpus.py CONTENT_DIR CHECKED_IN_DIR OUT_DIR
Writes OUT_DIR/<fuzzer>/ for each fuzzer; the content check's seeds start with the byte that picks their file.
"""
import glob
import os
import shutil
import sys

# The content check fuzzer picks its file by the first byte, in this order (fuzz/content_check.cpp).
CHECKED_FILES = ["res/GameData.plist", "res/Pets/Pets.json", "res/Pets/Pets.atlas", "res/particles/Sparkle.plist",
                 "res/UI/Pause.png", "res/Sounds/buttonClick.mp3", "fonts/Dimbo Regular.ttf"]
SMALL = 100 * 1024  # larger seeds slow every run down


def main():
    content, checked_in, out = sys.argv[1:4]
    res = os.path.join(content, "res")
    pick = {
        "plist_reader": [os.path.join(res, "GameData.plist")] + glob.glob(os.path.join(res, "particles", "*.plist")),
        "settings_store": glob.glob(os.path.join(checked_in, "plist_reader", "settings.plist")),
        "catalogue": [os.path.join(res, "GameData.plist")],
        "spine_json": glob.glob(os.path.join(res, "**", "*.json"), recursive=True),
        "spine_atlas": glob.glob(os.path.join(res, "**", "*.atlas"), recursive=True),
        "audio_file_info": sorted(glob.glob(os.path.join(res, "Sounds", "*.mp3")), key=os.path.getsize)[:4],
    }
    for name in os.listdir(checked_in):
        pick.setdefault(name, []).extend(glob.glob(os.path.join(checked_in, name, "*")))
    for name, files in pick.items():
        target = os.path.join(out, name)
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        for i, f in enumerate(sorted(set(files))):
            if os.path.isfile(f) and os.path.getsize(f) <= SMALL:
                shutil.copyfile(f, os.path.join(target, f"{i:03d}-{os.path.basename(f)}"))
    target = os.path.join(out, "content_check")
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for i, rel in enumerate(CHECKED_FILES):
        with open(os.path.join(content, rel), "rb") as f:
            data = f.read()
        if len(data) <= 2 * SMALL:
            with open(os.path.join(target, f"{i:03d}-{os.path.basename(rel)}"), "wb") as f:
                f.write(bytes([i]) + data)


if __name__ == "__main__":
    main()
