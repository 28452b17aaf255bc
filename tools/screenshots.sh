#!/usr/bin/env bash
# Plays a few scripted moves in the real game scene, drawn offscreen by SDL, and saves
# screenshots into <build>/screenshots/: the start, a match popping, the cascade, a
# hint, the tutorial, every layer and blocker with a striped piece firing, the end,
# and every in-level popup at four screen sizes.
# Usage: tools/screenshots.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target app_tests
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MM_SCREENSHOTS=1 "$build/tests/app_tests" \
    --gtest_filter='GameWindow.*:Sizes/PopupScreenshots.*'
ls -1 "$build/screenshots"/*.png "$build/screenshots/popups"/*.png
