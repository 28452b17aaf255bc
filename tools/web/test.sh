#!/usr/bin/env bash
# The browser build's checks. The command line compiled to wasm plays a script under Node
# with the same seed as the native one and must print the same dump (same boards, same
# score); then the page plays in headless Chromium (tools/web/browser-test.mjs). First, the
# page's download is held to its budget.
# Usage: tools/web/test.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [SCREENSHOTS_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
native=$1/app/monster-match
web=$2/app
shots=${3:-$2/shots}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What a phone downloads, compressed as a server sends it, stays within its budget.
budget=2500000
download=0
for file in index.html monster-match.js monster-match.wasm monster-match.data; do
    download=$((download + $(gzip -9c "$web/$file" | wc -c)))
done
if ((download > budget)); then
    echo "FAIL: the page downloads $download bytes (gzip -9), over its budget of $budget" >&2
    exit 1
fi
echo "ok: the page downloads $download bytes (gzip -9; budget $budget)"

{
    echo "wait 3"
    for s in 0,0:1,0 1,1:1,2 2,2:3,2 3,3:3,4 4,4:5,4 5,5:5,6 2,6:3,6 6,2:6,3 1,4:2,4 4,1:4,2; do
        printf 'swap %s\nwait 2\n' "$s"
    done
    echo dump
} >"$scratch/play.txt"
args=(--seed 42 --level 5 script "$scratch/play.txt" --now "2027-01-04 10:00:00")
"$native" "${args[@]}" 2>/dev/null | grep '^{' >"$scratch/native.json"
# Node 20's own fetch breaks this emscripten's loader; Debian's acorn is not needed to run.
node --no-experimental-fetch "$web/monster-match-node.js" "${args[@]}" 2>/dev/null | grep '^{' >"$scratch/wasm.json"
if ! cmp -s "$scratch/native.json" "$scratch/wasm.json"; then
    echo "FAIL: the wasm command line's dump differs from the native one" >&2
    diff <(tr ',' '\n' <"$scratch/native.json") <(tr ',' '\n' <"$scratch/wasm.json") | head -20 >&2
    exit 1
fi
echo "ok: the wasm command line plays the script as the native one ($(wc -c <"$scratch/native.json") bytes of dump)"

if ! command -v chromium >/dev/null; then
    echo "skipped: the browser test (no chromium)"
    exit 0
fi
node tools/web/browser-test.mjs "$web" "$shots"
