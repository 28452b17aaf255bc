#!/usr/bin/env bash
# Start-up to first frame, resident memory and CPU at rest of the game's window, beside
# the two desktop match-3 games Debian ships (gweled, gemdropx), in one run on one Xvfb
# display at 1080 x 1920 with software GL. Each program is started ROUNDS times (the
# machine may be shared); the report gives the best start-up and the median of the rest.
# Usage: tools/measure-window.sh [build dir, default build/release] [rounds, default 3]
# Needs Xvfb; gweled and gemdropx are measured when installed
# (apt-get install gweled gemdropx).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
rounds=${2:-3}
cmake --build "$build" --target monster-match window-probe >/dev/null
probe="$build/tools/window-probe"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
scratch=$(mktemp -d)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
export XDG_DATA_HOME=$scratch/data HOME=$scratch  # a fresh player, no settings of ours touched
# No sound card on a build machine: ALSA programs get a device that swallows their sound.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$scratch/.asoundrc"

programs=("$build/app/monster-match --size 1080x1920 --store :memory:")
for game in /usr/games/gweled /usr/games/gemdropx; do [ -x "$game" ] && programs+=("$game"); done

for program in "${programs[@]}"; do
    for _ in $(seq "$rounds"); do
        # shellcheck disable=SC2086
        "$probe" --settle 3 --idle 5 -- $program || true
    done
done | python3 -c '
import json, statistics, sys
runs = {}
for line in sys.stdin:
    r = json.loads(line)
    runs.setdefault(r["command"].split()[0].split("/")[-1], []).append(r)
print("| program | window mapped (ms) | first frame (ms) | resident memory (MB) | CPU at rest (% of a core) |")
print("| --- | --- | --- | --- | --- |")
for name, rs in runs.items():
    drawn = [r for r in rs if r["first_frame_ms"] >= 0] or rs
    print("| %s | %.0f | %.0f | %.0f | %.1f |" % (name, min(r["window_ms"] for r in drawn),
          min(r["first_frame_ms"] for r in drawn), statistics.median(r["rss_mb"] for r in rs),
          statistics.median(r["idle_cpu_percent"] for r in rs)))
'
