#!/usr/bin/env bash
# A default tuning of the built-in set on one thread (walschaerts-tune --jobs 1), this build
# against the program of an older commit, run in turns in one run so that both see the same
# machine:
#   scripts/bench-tune.sh OLD_COMMIT [ROUNDS]
# The old program is built from OLD_COMMIT into build-old/. Checks that both print the same
# but for the seconds they took, then prints the median wall time of each and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
old_commit=${1:?usage: scripts/bench-tune.sh OLD_COMMIT [ROUNDS]}
rounds=${2:-11}
tuning=(--jobs 1)

if [ ! -x build/walschaerts-tune ]; then
  cmake -S . -B build >/dev/null && cmake --build build -j4 --target walschaerts-tune >/dev/null
fi
old_source=build-old/source
rm -rf "$old_source"
mkdir -p "$old_source"
git archive "$old_commit" | tar -x -C "$old_source"
cmake -S "$old_source" -B build-old/build -DWALSCHAERTS_TESTS=OFF -DWALSCHAERTS_BENCH=OFF >/dev/null
cmake --build build-old/build -j4 --target walschaerts-tune >/dev/null
old=build-old/build/walschaerts-tune
new=build/walschaerts-tune
without_seconds() { sed 's/ in [0-9.]* s on / in - s on /'; }
cmp <("$old" "${tuning[@]}" | without_seconds) <("$new" "${tuning[@]}" | without_seconds) >/dev/null ||
  echo "bench-tune: note: the outputs differ" >&2

seconds() {  # wall time of one run of the command, output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

old_times="" new_times=""
for ((r = 0; r < rounds; ++r)); do
  old_times+="$(seconds "$old" "${tuning[@]}") "
  new_times+="$(seconds "$new" "${tuning[@]}") "
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
old_median=$(echo "$old_times" | median)
new_median=$(echo "$new_times" | median)
printf '%-34s %9s %7s\n' "walschaerts-tune --jobs 1 ($rounds rounds, median)" seconds speed-up
printf '%-34s %9.3f %7s\n' "old ($old_commit)" "$old_median" 1
printf '%-34s %9.3f %7.3f\n' "new" "$new_median" "$(awk -v a="$old_median" -v b="$new_median" 'BEGIN {print a / b}')"
