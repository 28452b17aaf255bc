#!/usr/bin/env bash
# Instructions per settled move on shipped levels, under callgrind: the move benchmark is
# run twice, for 100 and for 600 moves (MM_BENCH_MOVES), counting only inside
# World::AdvanceToNext, and the difference of the two counts is divided by the
# difference in moves made (calls of GameBoard::PerformMove), so that building the level
# and the warm-up drop out. The moves are the same from build to build and, unlike
# moves per second, the figure does not depend on the machine's load.
# Usage: tools/move-instructions.sh [build dir, default build/prof] [levels, default 1]
# The build must be a release build with symbols, so that the moves can be counted:
#   cmake -S . -B build/prof -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DMM_BUILD_BENCH=ON
#   cmake --build build/prof --target benchmarks
set -euo pipefail
build=${1:-build/prof}
levels=${2:-1}
out=${TMPDIR:-/tmp}
run() {  # level, moves: prints the instructions and the moves
    local file="$out/move-instructions-$1-$2.out"
    MM_BENCH_MOVES="$2" valgrind --tool=callgrind --callgrind-out-file="$file" \
        --toggle-collect='Engine::World::AdvanceToNext(float)' \
        "$build/bench/benchmarks" --benchmark_filter="SettledMoves/$1/" >/dev/null 2>&1
    local total moves
    total=$(callgrind_annotate "$file" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
    moves=$(callgrind_annotate --tree=caller "$file" 2>/dev/null |
        sed -n 's/.*=>.*GameBoard::PerformMove() .*(\([0-9,]*\)x).*/\1/p' | tr -d , | awk '{ s += $1 } END { print s + 0 }')
    echo "$total $moves"
}
for level in $levels; do
    read -r shortIr shortMoves < <(run "$level" 100)
    read -r longIr longMoves < <(run "$level" 600)
    moves=$((longMoves - shortMoves))
    if [ "$moves" -le 0 ]; then
        echo "level $level: no moves counted" >&2
        continue
    fi
    echo "level $level: $(((longIr - shortIr) / moves)) instructions a move ($moves moves)"
done
