#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer, then the data-file
# reader's fuzz target for a bounded time. The screen shows one line a stage; what apt-get,
# CMake, the compiler and the tests say goes to build/logs/test.log (the fuzzer's to
# build/logs/fuzz.log).
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$walschaerts_root"
log="$walschaerts_logs/test.log"
mkdir -p "$walschaerts_logs" && : >"$log"
walschaerts_stage "packages" "$log" scripts/dependencies.sh build-packages.txt test-packages.txt web-packages.txt
# libFuzzer ships apart from clang, in the runtime package of clang's own version.
clang_major=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
if [ -n "$clang_major" ]; then
  walschaerts_stage "clang's libFuzzer runtime" "$log" \
    scripts/dependencies.sh <(echo "libclang-rt-$clang_major-dev") ||
    echo "note: libclang-rt-$clang_major-dev could not be installed; the fuzzing run will be skipped"
fi

walschaerts_stage "configure build/" "$log" walschaerts_configure build test
walschaerts_stage "build programs, tests, benchmarks" "$log" cmake --build build -j"$walschaerts_jobs"
walschaerts_ctest build "$log" "run the tests"

walschaerts_stage "build the web page (emscripten)" "$log" scripts/build-web.sh
walschaerts_stage "run the browser tests (Chromium, Firefox ESR)" "$log" scripts/test-web.sh

walschaerts_stage "configure build-sanitize/" "$log" walschaerts_configure build-sanitize sanitize
walschaerts_stage "build with the sanitizers" "$log" cmake --build build-sanitize -j"$walschaerts_jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  walschaerts_ctest build-sanitize "$log" "run the tests with the sanitizers"

if [ -f fuzz/CMakeLists.txt ]; then
  scripts/fuzz.sh 60
fi
echo "all tests passed"
