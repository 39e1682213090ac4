#!/usr/bin/env bash
# The figures of the README's Performance table, from a Release build:
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j 4
#   bench/figures.sh [build-release]
# Memory is the peak resident set of one process (GNU time's %M), playing from a fresh data folder.
set -euo pipefail
build=${1:-build-release}
bin="$build/bin"
tmp=$(mktemp -d /tmp/lumaro-figures-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

peak() { # label, then the lumaro arguments
    local label=$1; shift
    local kib
    /usr/bin/time -o "$tmp/kib" -f %M "$bin/lumaro" "$@" > /dev/null 2>&1
    kib=$(tail -1 "$tmp/kib")
    printf '%-34s %6.1f MiB\n' "$label" "$(echo "$kib / 1024" | bc -l)"
}

b2l15() { # a data folder whose settings make the player choose building 2, level 15
    mkdir -p "$1"
    cat > "$1/settings.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>CurrentBuilding</key><integer>2</integer><key>Building2LevelsCompleted</key><integer>14</integer></dict></plist>
PLIST
}

echo "== peak resident memory"
peak "home screen (60 frames)" --headless --frames 60 --data-dir "$tmp/home"
peak "level 1, played from the level map" --headless --autoplay --frames 40000 --seed 5 --data-dir "$tmp/l1"
b2l15 "$tmp/b2l15"
peak "building 2 level 15" --headless --autoplay --frames 40000 --seed 5 --data-dir "$tmp/b2l15"

echo "== 50 levels in one process"
"$bin/bench_long_play" 50 2>/dev/null | grep '^long_play' || true

echo "== drawn frames at 1920x1080, software renderer"
"$bin/bench_play_frame" --benchmark_filter='kind:0' 2>/dev/null | grep '^BM_'
"$bin/bench_draw_frame" --benchmark_filter=Software 2>/dev/null | grep '^BM_'

echo "== start-up and scene changes, every frame drawn (level 1, then building 2 level 15)"
"$bin/bench_scene_change" 2>/dev/null | grep -E '^(start-up|scene_change| *[a-z ]+ +-> )' || true
b2l15 "$tmp/b2l15-changes"
"$bin/bench_scene_change" "$tmp/b2l15-changes" 2>/dev/null | grep -E '^(scene_change| *[a-z ]+ +-> )' || true
