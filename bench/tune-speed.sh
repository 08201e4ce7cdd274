#!/usr/bin/env bash
# A default tuning of the built-in set by two tuners, in turns in one run so that both see
# the same machine: on every core, and held to two cores (taskset -c 0,1).
#   bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [tuner options...]
# Prints the median wall time of each and the ratio new / old, and the balance each found.
set -euo pipefail
source "$(dirname "$0")/../scripts/timing.sh"
old=${1:?usage: bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [options]}
new=${2:?usage: bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [options]}
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
options=("$@")

balance() { "$@" | sed -n 's/^balance.*tuned \([0-9.e+-]*\).*/\1/p'; }
old_tuner() { "${run[@]}" "$old" "${options[@]}"; }
new_tuner() { "${run[@]}" "$new" "${options[@]}"; }

printf '%-26s %10s %10s %8s %12s %12s\n' "walschaerts-tune ${options[*]}" "old s" "new s" "new/old" \
  "old balance" "new balance"
for cores in all 2; do
  run=()
  [ "$cores" = all ] || run=(taskset -c 0,1)
  in_turns "$rounds" old_tuner new_tuner
  old_median=${median_seconds[old_tuner]}
  new_median=${median_seconds[new_tuner]}
  printf '%-26s %10.2f %10.2f %8.2f %12s %12s\n' "$cores cores ($rounds rounds, median)" \
    "$old_median" "$new_median" "$(ratio "$new_median" "$old_median")" \
    "$(balance old_tuner)" "$(balance new_tuner)"
done
