# Whole programs timed side by side (sourced, not run): each round runs every variant once,
# in turns, so that all of them see the same machine, and each is then told by its median.
# Used by scripts/bench-report.sh, scripts/bench-tune.sh and bench/tune-speed.sh.

# The wall time of one run of the command, its output thrown away.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

# The median of the numbers on standard input, one or more a line.
median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# a / b, as a number.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print a / b}'; }

# in_turns ROUNDS VARIANT...: runs each VARIANT (a command, a shell function say) once a
# round, in the order given, for ROUNDS rounds; median_seconds[VARIANT] is then its median
# wall time.
declare -gA median_seconds
in_turns() {
  local rounds=$1 round variant
  shift
  local -A times=()
  for ((round = 0; round < rounds; ++round)); do
    for variant in "$@"; do times[$variant]+="$(seconds "$variant") "; done
  done
  for variant in "$@"; do median_seconds[$variant]=$(echo "${times[$variant]}" | median); done
}

# build_old_and_new COMMIT TARGET: TARGET of this tree in build/ (built when it is not there
# yet) and of COMMIT in build-old/ (its source in build-old/source), as $new and $old.
build_old_and_new() {
  local commit=$1 target=$2
  if [ ! -x "build/$target" ]; then
    cmake -S . -B build >/dev/null && cmake --build build -j4 --target "$target" >/dev/null
  fi
  rm -rf build-old/source
  mkdir -p build-old/source
  git archive "$commit" | tar -x -C build-old/source
  cmake -S build-old/source -B build-old/build -DWALSCHAERTS_TESTS=OFF -DWALSCHAERTS_BENCH=OFF >/dev/null
  cmake --build build-old/build -j4 --target "$target" >/dev/null
  old=build-old/build/$target
  new=build/$target
}
