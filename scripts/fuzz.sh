#!/usr/bin/env bash
# Fuzzes the data-file reader for the given number of seconds (default 60) on a corpus of
# small sample sets; fails on a crash or a sanitizer report. The fuzzer's progress goes to
# build/logs/fuzz.log.
set -euo pipefail
seconds=${1:-60}
source "$(dirname "$0")/common.sh"
build="$walschaerts_root/build-fuzz"
log="$walschaerts_logs/fuzz.log"
mkdir -p "$walschaerts_logs" && : >"$log"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: skipped (clang++ not found)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: skipped (clang's libFuzzer runtime is missing)"
  exit 0
fi

walschaerts_stage "configure build-fuzz/" "$log" walschaerts_configure "$build" fuzz -DCMAKE_CXX_COMPILER=clang++
walschaerts_stage "build the fuzz target" "$log" cmake --build "$build" --target fuzz_set_reader -j"$walschaerts_jobs"

corpus="$build/corpus-set-reader"
mkdir -p "$corpus"
set_lines() {  # title, valve type, then 19 lengths, one field a line
  printf '%s\n%s\n' "$1" "$2"
  shift 2
  printf '%s\n' "$@"
}
set_lines Dariziri_Zora 1 8.25 19 20.625 9.125 5.5 4.25 34 0 9.5 3 0.594 0.68 1.875 11.25 6 0 10 10 16.8454 \
  >"$corpus/default"
set_lines Slide -1 1e1 8 8.25 0x1p3 -2 4 34 0 9 3 .5 .6 2 11 6 0 10 10 0 | sed 's/$/\r/' >"$corpus/dos"
{ cat "$corpus/default"; set_lines Broken 1 2 3; } >"$corpus/damaged"
printf 'A 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 B +1 inf nan 1e999 -0 1' >"$corpus/one-line"

walschaerts_stage "fuzz the data-file reader (${seconds} s)" "$log" \
  "$build/fuzz/fuzz_set_reader" -max_total_time="$seconds" -max_len=4096 "$corpus"
echo "fuzz: no crash in $seconds seconds"
