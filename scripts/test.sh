#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then the data-file
# reader's fuzz target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/dependencies.sh $(cat scripts/build-packages.txt scripts/test-packages.txt)
# libFuzzer ships apart from clang, in the runtime package of clang's own version.
clang_major=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
if [ -n "$clang_major" ]; then
  scripts/dependencies.sh "libclang-rt-$clang_major-dev" ||
    echo "note: libclang-rt-$clang_major-dev could not be installed; the fuzzing run will be skipped"
fi
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DWALSCHAERTS_SANITIZE=ON -DWALSCHAERTS_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz the data-file reader"
  scripts/fuzz.sh 60
fi
echo "all tests passed"
