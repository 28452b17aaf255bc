#!/usr/bin/env bash
# Start-up to first frame, resident memory and CPU of the game's window, beside the two
# desktop match-3 games Debian ships (gweled, gemdropx), in one run on one Xvfb display
# at 1080 x 1920 with software GL. Each program is started ROUNDS times (the machine may
# be shared); the report gives the best start-up and the median of the rest.
#
# The game is measured on several screens, each left alone as a player would leave it:
# CPU while it is new and animating (the 5 s after its first picture) and at rest
# (18 to 23 s after the start: decoration settles once nothing has been touched for
# 10 s, and the map is reached with a tap 2 s in). Screens:
#   first    the title screen of a first start, the daily bonus open over it
#   title    the title screen of a returning player (today's bonus collected)
#   lives    the same with a life missing: the time to the next one counts down
#   map      the level map, reached with the title's Play button
#   lives-map  the same with a life missing, its countdown ticking
#   level    level 2 in play (a move limit; the hint shows after 5 s)
#   timed    level 11 in play (60 seconds on the clock, ticking)
#   software the first start again, with the software renderer asked for
#            (SDL_RENDER_DRIVER=software: no GL driver loaded; not in the default list).
#            It is also what the game chooses itself where the only OpenGL is Mesa's
#            software rasterizer, as under this Xvfb (LIBGL_ALWAYS_SOFTWARE).
#   opengl   the first start with OpenGL asked for (SDL_RENDER_DRIVER=opengl), as on a
#            machine with a graphics device (not in the default list)
# Usage: tools/measure-window.sh [build dir, default build/release] [rounds, default 3]
#        [screens, default "first title lives map lives-map level timed"] [a second build dir]
#        [the second build's screens, default "first"]
# A second build (of an older revision, say) is measured in the same run, on its first
# start unless other screens are named, as "monster-match before (first)".
# Needs Xvfb; gweled and gemdropx are measured when installed
# (apt-get install gweled gemdropx).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
rounds=${2:-3}
screens=${3:-first title lives map lives-map level timed}
before=${4:-}
before_screens=${5:-first}
cmake --build "$build" --target monster-match window-probe >/dev/null
probe="$build/tools/window-probe"
game="$build/app/monster-match"

display=:$((90 + RANDOM % 100))
# A black root that X paints again under every closed window: otherwise a new window
# shows the last program's picture until it draws, and that would count as its first.
Xvfb "$display" -br -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
scratch=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$scratch/data HOME=$scratch  # a fresh player, no settings of ours touched
# No sound card on a build machine: ALSA programs get a device that swallows their sound.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$scratch/.asoundrc"

# A returning player: today's daily bonus collected (played headless, no window).
printf 'wait 1\ntap CollectButton\nwait 2\n' >"$scratch/collect.txt"
"$game" script "$scratch/collect.txt" --store "$scratch/returning.sqlite" >/dev/null 2>&1
printf 'wait 2\ntap PlayButton\nwait 600\n' >"$scratch/map.txt"
cp "$scratch/returning.sqlite" "$scratch/missing.sqlite"
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update kv set value = 4 where key = \"num_lives\"")
db.execute("delete from kv where key = \"next_life_time\"")
db.commit()' "$scratch/missing.sqlite"

common="--size 1080x1920"
probe() { "$probe" --memory 3 --awake 5 --settle 18 --idle 5 --timeout 30 -- "$@"; }
# measure LABEL GAME SCREEN: ROUNDS runs of GAME on SCREEN.
measure() {
    local label=$1 game=$2 screen=$3 round store command
    for round in $(seq "$rounds"); do
        store="$scratch/store-$screen-$round.sqlite"
        case $screen in
            lives*) cp "$scratch/missing.sqlite" "$store" ;;
            *) cp "$scratch/returning.sqlite" "$store" ;;
        esac
        case $screen in
            first) command="$game $common --store :memory:" ;;
            title | lives) command="$game $common --store $store" ;;
            map | lives-map) command="$game script $scratch/map.txt --window $common --store $store" ;;
            level) command="$game $common --store $store --level 2" ;;
            timed) command="$game $common --store $store --level 11" ;;
            software | opengl) command="env SDL_RENDER_DRIVER=$screen $game $common --store :memory:" ;;
            *) echo "measure-window.sh: no screen '$screen'" >&2; exit 2 ;;
        esac
        # shellcheck disable=SC2086
        probe $command |
            sed "s/^{/{\"program\": \"$label ($screen)\", /" || true
    done
}
{
for screen in $screens; do measure monster-match "$game" "$screen"; done
if [ -n "$before" ]; then
    cmake --build "$before" --target monster-match >/dev/null
    for screen in $before_screens; do measure "monster-match before" "$before/app/monster-match" "$screen"; done
fi
for program in /usr/games/gweled /usr/games/gemdropx; do
    [ -x "$program" ] || continue
    for _ in $(seq "$rounds"); do
        probe "$program" | sed "s|^{|{\"program\": \"${program##*/}\", |" || true
    done
done
} | python3 -c '
import json, statistics, sys
runs = {}
for line in sys.stdin:
    r = json.loads(line)
    runs.setdefault(r["program"], []).append(r)
print("| program | window mapped (ms) | first frame (ms) | resident memory (MB) | CPU awake (% of a core) | CPU at rest (% of a core) | audio thread at rest (% of a core) | GL rasterizer threads at rest (% of a core) |")
print("| --- | --- | --- | --- | --- | --- | --- | --- |")
for name, rs in runs.items():
    drawn = [r for r in rs if r["first_frame_ms"] >= 0] or rs
    audio = [r["idle_audio_cpu_percent"] for r in rs if r.get("idle_audio_cpu_percent", -1) >= 0]
    gl = [r["idle_gl_cpu_percent"] for r in rs if r.get("idle_gl_cpu_percent", -1) >= 0]
    print("| %s | %.0f | %.0f | %.0f | %.1f | %.1f | %s | %s |" % (name, min(r["window_ms"] for r in drawn),
          min(r["first_frame_ms"] for r in drawn), statistics.median(r["rss_mb"] for r in rs),
          statistics.median(r["awake_cpu_percent"] for r in rs),
          statistics.median(r["idle_cpu_percent"] for r in rs),
          "%.2f" % statistics.median(audio) if audio else "",
          "%.2f" % statistics.median(gl) if gl else ""))
'
