#!/usr/bin/env bash
# The batch report's 9001-angle sweep (--sweep -45:45:0.01 --format csv), this build against
# the program of an older commit, run in turns in one run so that both see the same machine:
#   scripts/bench-report.sh OLD_COMMIT [ROUNDS]
# The old program is built from OLD_COMMIT into build-old/. Prints the median wall time of
# each variant and its ratio to the old program on the same cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/timing.sh
old_commit=${1:?usage: scripts/bench-report.sh OLD_COMMIT [ROUNDS]}
rounds=${2:-7}
sweep=(--sweep -45:45:0.01 --format csv)

build_old_and_new "$old_commit" walschaerts-report
cmp <("$old" "${sweep[@]}" --jobs 1) <("$new" "${sweep[@]}" --jobs 1) >/dev/null ||
  echo "bench-report: note: the outputs differ (the sweep's labels are rounded since)" >&2

old_1() { "$old" "${sweep[@]}" --jobs 1; }
new_1() { "$new" "${sweep[@]}" --jobs 1; }
old_all() { "$old" "${sweep[@]}"; }
new_all() { "$new" "${sweep[@]}"; }
old_2cores() { taskset -c 0,1 "$old" "${sweep[@]}"; }
new_2cores() { taskset -c 0,1 "$new" "${sweep[@]}"; }
in_turns "$rounds" old_1 new_1 old_all new_all old_2cores new_2cores

med() { echo "${median_seconds[$1]}"; }
cores=$(nproc)
printf '%-34s %9s %7s\n' "variant ($rounds rounds, median)" seconds ratio
printf '%-34s %9.3f %7s\n' "old, --jobs 1" "$(med old_1)" 1
printf '%-34s %9.3f %7.3f\n' "new, --jobs 1" "$(med new_1)" "$(ratio "$(med new_1)" "$(med old_1)")"
printf '%-34s %9.3f %7s\n' "old, all $cores cores" "$(med old_all)" 1
printf '%-34s %9.3f %7.3f\n' "new, all $cores cores" "$(med new_all)" \
  "$(ratio "$(med new_all)" "$(med old_all)")"
printf '%-34s %9.3f %7s\n' "old, taskset -c 0,1 (2 threads)" "$(med old_2cores)" 1
printf '%-34s %9.3f %7.3f\n' "new, taskset -c 0,1 (2 threads)" "$(med new_2cores)" \
  "$(ratio "$(med new_2cores)" "$(med old_2cores)")"
