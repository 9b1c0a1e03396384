#!/usr/bin/env bash
# Fails on unformatted code (clang-format) and on any finding of the clang-tidy profile in
# .clang-tidy. Usage: scripts/lint.sh BUILD_DIR (a configured build with compile_commands.json).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "== clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# Every translation unit but the fuzz target, which only the clang fuzzing build compiles.
mapfile -t units < <(git ls-files '*.cpp' | grep -v '^tests/fuzz/')
echo "== clang-tidy: ${#units[@]} files"
# The build may be GCC's: clang does not know some of its warning options.
printf '%s\n' "${units[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option 2>/dev/null
