#!/usr/bin/env bash
# Where the game's resident memory goes, measured from outside on one Xvfb display at
# 1080 x 1920 (software GL, as tools/measure-window.sh runs it): each screen is started
# ROUNDS times, left alone for SECONDS, and its /proc/PID/smaps split by kind with
# tools/memory-map.py (LLVM's code, Mesa and the GL libraries, other libraries, the
# program, X's shared memory, glibc's heap by arena, large blocks, stacks). The two
# desktop match-3 games Debian ships (gweled, gemdropx) are measured beside it when
# installed. Prints a Markdown table, in MB, of the start whose total is the median.
#
# With --heaptrack, each screen is run once more under heaptrack (four times as long,
# as it runs slower there) and what the heap holds then is told by who asked for it: the game's pictures as textures, texts,
# sounds, the GL driver and LLVM, SDL, fonts, SQLite, the rest.
#
# Screens: first (a first start, the daily bonus over the title), title (a returning
# player's title), map (the level map, through the title's Play button), level (level 2
# in play); each also with " software" (SDL_RENDER_DRIVER=software, no GL loaded).
# Usage: tools/measure-memory.sh [--heaptrack] [build dir, default build/release]
#        [rounds, default 3] [screens, default "first title map level"] [seconds, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
heaptrack=0
if [ "${1:-}" = --heaptrack ]; then heaptrack=1; shift; fi
build=${1:-build/release}
rounds=${2:-3}
screens=${3:-first title map level}
seconds=${4:-3}
cmake --build "$build" --target monster-match >/dev/null
game=$(realpath "$build/app/monster-match")
map=$(realpath tools/memory-map.py)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -br -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$scratch/data HOME=$scratch
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$scratch/.asoundrc"
printf 'wait 1\ntap CollectButton\nwait 2\n' >"$scratch/collect.txt"
"$game" script "$scratch/collect.txt" --store "$scratch/returning.sqlite" >/dev/null 2>&1
printf 'wait 2\ntap PlayButton\nwait 600\n' >"$scratch/map.txt"

# screen_command SCREEN STORE: the game's command line for a screen.
screen_command() {
    case $1 in
        first) echo "$game --size 1080x1920 --store :memory:" ;;
        title) echo "$game --size 1080x1920 --store $2" ;;
        map) echo "$game script $scratch/map.txt --window --size 1080x1920 --store $2" ;;
        level) echo "$game --size 1080x1920 --store $2 --level 2" ;;
        *) echo "measure-memory.sh: no screen '$1'" >&2; exit 2 ;;
    esac
}
# sample LABEL [NAME=VALUE...] PROGRAM ARGS...: one start, its memory by kind after SECONDS.
sample() {
    local label=$1 pid
    shift
    env "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$seconds"
    if kill -0 "$pid" 2>/dev/null; then
        python3 "$map" "$pid" --json | sed "s|^{|{\"program\": \"$label\", |" || true
    else
        echo "measure-memory.sh: $label ended before ${seconds} s" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
{
for screen in $screens; do
    for renderer in opengl software; do
        for round in $(seq "$rounds"); do
            store="$scratch/store-$screen-$renderer-$round.sqlite"
            cp "$scratch/returning.sqlite" "$store"
            suffix=$([ $renderer = software ] && echo ", software renderer" || true)
            # shellcheck disable=SC2046
            sample "monster-match, $screen$suffix" SDL_RENDER_DRIVER=$renderer $(screen_command "$screen" "$store")
        done
    done
done
for program in /usr/games/gweled /usr/games/gemdropx; do
    [ -x "$program" ] || continue
    for _ in $(seq "$rounds"); do sample "${program##*/}" "$program"; done
done
} | python3 -c '
import json, statistics, sys
columns = [("LLVM", ["LLVM'"'"'s code"]), ("Mesa, GL", ["Mesa and the GL libraries"]),
           ("other libraries", ["other libraries", "other files (caches, fonts, locale)", "kernel ([vdso], [vvar])"]),
           ("program", ["the program"]), ("X picture", ["shared memory (X'"'"'s picture of the window)"]),
           ("heap: main arena", ["heap: main arena"]), ("heap: threads'"'"' arenas", ["heap: other threads'"'"' arenas"]),
           ("heap: large blocks", ["heap: blocks of 128 KB and more, and other anonymous memory",
                                   "code compiled at run time (Mesa'"'"'s shaders)"]),
           ("stacks", ["thread stacks", "stack of the main thread"])]
runs = {}
for line in sys.stdin:
    r = json.loads(line)
    runs.setdefault(r["program"], []).append(r)
print("| program | resident | " + " | ".join(c for c, _ in columns) + " | threads |")
print("| --- | --- | " + " | ".join("---" for _ in columns) + " | --- |")
for name, rs in runs.items():
    # The start whose total is the median, so that its kinds add up to it.
    r = sorted(rs, key=lambda r: r["rss_kb"])[(len(rs) - 1) // 2]
    mb = lambda kinds: sum(r["kinds"].get(k, {}).get("rss_kb", 0) for k in kinds) / 1024
    print("| %s | %.1f | %s | %d |" % (name, r["rss_kb"] / 1024, " | ".join("%.1f" % mb(kinds) for _, kinds in columns),
                                        r["threads"]))
'

[ $heaptrack = 1 ] || exit 0
command -v heaptrack >/dev/null || { echo "measure-memory.sh: heaptrack is not installed" >&2; exit 1; }
# Who holds the heap at SECONDS: heaptrack records every allocation until the game is
# stopped, so what it reports as never freed is what the heap held at that moment.
for screen in $screens; do
    for renderer in opengl software; do
        store="$scratch/heap-$screen-$renderer.sqlite"
        cp "$scratch/returning.sqlite" "$store"
        # shellcheck disable=SC2046
        env SDL_RENDER_DRIVER=$renderer heaptrack -o "$scratch/heap-$screen-$renderer" $(screen_command "$screen" "$store") \
            >/dev/null 2>&1 &
        wrapper=$!
        sleep $((seconds * 4))  # the game runs several times slower under heaptrack
        # heaptrack starts the game as a child of its own: stop that one.
        for pid in $(pgrep -P "$wrapper" || true); do
            [[ "$(readlink "/proc/$pid/exe")" == "$game"* ]] && kill -9 "$pid"  # " (deleted)" once rebuilt
        done
        wait "$wrapper" || true
        heaptrack_print -f "$scratch/heap-$screen-$renderer.zst" -F "$scratch/stacks" --flamegraph-cost-type leaked \
            >/dev/null 2>&1 || true
        echo "### $screen, $renderer: the heap by owner"
        python3 - "$scratch/stacks" <<'EOF'
import collections, sys
# The frame nearest the allocation that is the game's own says who wanted the memory.
owners = [("pictures' textures", ["ImageCache::"]),
          ("texts' textures, fonts and glyphs", ["TextCache::"]),
          ("sounds", ["Korvane::Art::Synth", "Korvane::Art::MusicLoop", "SdlAudioDevice", "AudioClip"]),
          ("pictures being drawn", ["DrawForTexture", "Korvane::Art::"]),
          ("the GL driver while drawing (its state, shaders and the kept frame)", ["SdlPainter::"]),
          ("the window and its renderer (GL context, back buffer)", ["SdlBackend::"]),
          ("the game's objects", ["Engine::", "Korvane::", "App::"])]
held = collections.Counter()
for line in open(sys.argv[1]):
    stack, _, n = line.rpartition(" ")
    owner = "libraries on their own (SDL, X, fonts, SQLite, GL at start)"
    for frame in reversed(stack.split(";")):
        found = next((name for name, keys in owners if any(k in frame for k in keys)), None)
        if found:
            owner = found
            break
    held[owner] += int(n)
print("| owner | MB |\n| --- | --- |")
for owner, n in held.most_common():
    print("| %s | %.1f |" % (owner, n / 1e6))
print("| all | %.1f |" % (sum(held.values()) / 1e6))
EOF
    done
done
