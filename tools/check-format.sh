#!/usr/bin/env bash
# Fails when a C++ file in the repository differs from .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
[ -n "$files" ] || exit 0
clang-format --dry-run -Werror $files
