#!/usr/bin/env bash
# A default tuning of the built-in set by two tuners, in turns in one run so that both see
# the same machine: on every core, and held to two cores (taskset -c 0,1).
#   bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [tuner options...]
# Prints the median wall time of each and the ratio new / old, and the balance each found.
set -euo pipefail
old=${1:?usage: bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [options]}
new=${2:?usage: bench/tune-speed.sh OLD_TUNER NEW_TUNER [ROUNDS] [options]}
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
options=("$@")

seconds() {  # wall time of one run of the command, output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
balance() { "$@" | sed -n 's/^balance.*tuned \([0-9.e+-]*\).*/\1/p'; }

printf '%-26s %10s %10s %8s %12s %12s\n' "walschaerts-tune ${options[*]}" "old s" "new s" "new/old" \
  "old balance" "new balance"
for cores in all 2; do
  run=()
  [ "$cores" = all ] || run=(taskset -c 0,1)
  old_times="" new_times=""
  for ((r = 0; r < rounds; ++r)); do
    old_times+="$(seconds "${run[@]}" "$old" "${options[@]}") "
    new_times+="$(seconds "${run[@]}" "$new" "${options[@]}") "
  done
  old_median=$(echo "$old_times" | median)
  new_median=$(echo "$new_times" | median)
  printf '%-26s %10.2f %10.2f %8.2f %12s %12s\n' "$cores cores ($rounds rounds, median)" \
    "$old_median" "$new_median" "$(awk -v a="$old_median" -v b="$new_median" 'BEGIN {print b / a}')" \
    "$(balance "${run[@]}" "$old" "${options[@]}")" "$(balance "${run[@]}" "$new" "${options[@]}")"
done
