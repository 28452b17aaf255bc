#!/usr/bin/env bash
# Runs the level fuzzer (built by `cmake --preset fuzz && cmake --build --preset fuzz`)
# on the shipped levels and configuration and the dictionary of member and class names.
# Arguments go to libFuzzer, e.g. `tools/fuzz.sh -runs=1000000` or `-max_total_time=600`.
# New inputs it finds go to build/fuzz/corpus, kept between runs; a crash, leak or
# timeout stops it with the input saved as build/fuzz/crash-* (or leak-*, timeout-*).
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=build/fuzz/corpus
mkdir -p "$corpus"
exec build/fuzz/fuzz/level_fuzzer -dict=fuzz/levels.dict -seed=1 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build/fuzz/ -print_final_stats=1 "$@" "$corpus" assets
