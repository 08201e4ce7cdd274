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
source scripts/timing.sh
old_commit=${1:?usage: scripts/bench-tune.sh OLD_COMMIT [ROUNDS]}
rounds=${2:-11}
tuning=(--jobs 1)

build_old_and_new "$old_commit" walschaerts-tune
without_seconds() { sed 's/ in [0-9.]* s on / in - s on /'; }
cmp <("$old" "${tuning[@]}" | without_seconds) <("$new" "${tuning[@]}" | without_seconds) >/dev/null ||
  echo "bench-tune: note: the outputs differ" >&2

old_tuner() { "$old" "${tuning[@]}"; }
new_tuner() { "$new" "${tuning[@]}"; }
in_turns "$rounds" old_tuner new_tuner

old_median=${median_seconds[old_tuner]}
new_median=${median_seconds[new_tuner]}
printf '%-34s %9s %7s\n' "walschaerts-tune --jobs 1 ($rounds rounds, median)" seconds speed-up
printf '%-34s %9.3f %7s\n' "old ($old_commit)" "$old_median" 1
printf '%-34s %9.3f %7.3f\n' "new" "$new_median" "$(ratio "$old_median" "$new_median")"
