#!/usr/bin/env bash
# The batch report's 9001-angle sweep (--sweep -45:45:0.01 --format csv), this build against
# the program of an older commit, run in turns in one run so that both see the same machine:
#   scripts/bench-report.sh OLD_COMMIT [ROUNDS]
# The old program is built from OLD_COMMIT into build-old/. Prints the median wall time of
# each variant and its ratio to the old program on the same cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
old_commit=${1:?usage: scripts/bench-report.sh OLD_COMMIT [ROUNDS]}
rounds=${2:-7}
sweep=(--sweep -45:45:0.01 --format csv)

if [ ! -x build/walschaerts-report ]; then
  cmake -S . -B build >/dev/null && cmake --build build -j4 --target walschaerts-report >/dev/null
fi
old_source=build-old/source
rm -rf "$old_source"
mkdir -p "$old_source"
git archive "$old_commit" | tar -x -C "$old_source"
cmake -S "$old_source" -B build-old/build -DWALSCHAERTS_TESTS=OFF -DWALSCHAERTS_BENCH=OFF >/dev/null
cmake --build build-old/build -j4 --target walschaerts-report >/dev/null
old=build-old/build/walschaerts-report
new=build/walschaerts-report
cmp <("$old" "${sweep[@]}" --jobs 1) <("$new" "${sweep[@]}" --jobs 1) >/dev/null ||
  echo "bench-report: note: the outputs differ (the sweep's labels are rounded since)" >&2

seconds() {  # wall time of one run of the command, output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

declare -A times
variants=(old_1 new_1 old_all new_all old_2cores new_2cores)
for ((r = 0; r < rounds; ++r)); do
  times[old_1]+="$(seconds "$old" "${sweep[@]}" --jobs 1) "
  times[new_1]+="$(seconds "$new" "${sweep[@]}" --jobs 1) "
  times[old_all]+="$(seconds "$old" "${sweep[@]}") "
  times[new_all]+="$(seconds "$new" "${sweep[@]}") "
  times[old_2cores]+="$(seconds taskset -c 0,1 "$old" "${sweep[@]}") "
  times[new_2cores]+="$(seconds taskset -c 0,1 "$new" "${sweep[@]}") "
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="${med[$1]}" -v b="${med[$2]}" 'BEGIN {print a / b}'; }
declare -A med
for v in "${variants[@]}"; do med[$v]=$(echo "${times[$v]}" | median); done
cores=$(nproc)
printf '%-34s %9s %7s\n' "variant ($rounds rounds, median)" seconds ratio
printf '%-34s %9.3f %7s\n' "old, --jobs 1" "${med[old_1]}" 1
printf '%-34s %9.3f %7.3f\n' "new, --jobs 1" "${med[new_1]}" "$(ratio new_1 old_1)"
printf '%-34s %9.3f %7s\n' "old, all $cores cores" "${med[old_all]}" 1
printf '%-34s %9.3f %7.3f\n' "new, all $cores cores" "${med[new_all]}" "$(ratio new_all old_all)"
printf '%-34s %9.3f %7s\n' "old, taskset -c 0,1 (2 threads)" "${med[old_2cores]}" 1
printf '%-34s %9.3f %7.3f\n' "new, taskset -c 0,1 (2 threads)" "${med[new_2cores]}" \
  "$(ratio new_2cores old_2cores)"
