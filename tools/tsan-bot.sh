#!/usr/bin/env bash
# Builds the game under ThreadSanitizer and plays every level on several threads at
# once: fails on the first data race between the bot's worlds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset tsan >/dev/null
cmake --build --preset tsan
TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
  build/tsan/app/monster-match bot --all-levels --plays 4 --seed 1 --jobs 4 >/dev/null
echo "tsan-bot: no data race"
