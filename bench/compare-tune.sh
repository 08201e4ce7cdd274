#!/usr/bin/env bash
# The tuner against a long independent search, on the built-in set and the sets of other
# proportions in tests/tune/sets/, with the ranges at 10 % and 20 % either way:
#   bench/compare-tune.sh [walschaerts-tune-compare options: --budget N --factor 20 --jobs N]
# Builds the comparison in build/ and prints its table; the status is 1 when a set falls short.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --build build -j8 --target walschaerts-tune-compare >/dev/null
exec build/bench/walschaerts-tune-compare "$@"
