# Shared by run.sh, test.sh, fuzz.sh and screenshots.sh (sourced, not run).
#
# Every build folder is configured by walschaerts_configure with every option of the
# project stated explicitly, so a folder left by one command never makes another silently
# build less than it asked for. A new option(...) in CMakeLists.txt gets its value here in
# every profile (tests/scripts/configure_options_test.sh checks that none is forgotten).

walschaerts_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
walschaerts_logs="$walschaerts_root/build/logs"

# The -D arguments of one profile: run (the programs only), test (programs, tests and
# benchmarks), sanitize (programs and tests under the sanitizers), fuzz (the fuzz targets).
walschaerts_cmake_options() {
  local tests=OFF bench=OFF sanitize=OFF fuzz=OFF
  case "$1" in
    run) ;;
    test) tests=ON bench=ON ;;
    sanitize) tests=ON sanitize=ON ;;
    fuzz) fuzz=ON ;;
    *) echo "walschaerts_cmake_options: unknown profile '$1'" >&2; return 2 ;;
  esac
  printf '%s\n' \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWALSCHAERTS_TESTS=$tests \
    -DWALSCHAERTS_BENCH=$bench \
    -DWALSCHAERTS_SANITIZE=$sanitize \
    -DWALSCHAERTS_FUZZ=$fuzz
}

# walschaerts_configure BUILD_DIR PROFILE [more cmake arguments]
walschaerts_configure() {
  local build=$1 profile=$2 options
  shift 2
  options=$(walschaerts_cmake_options "$profile") || return
  # shellcheck disable=SC2086  # one option a line, none holds a space
  cmake -S "$walschaerts_root" -B "$build" $options "$@"
}

# walschaerts_stage NAME LOG COMMAND...: runs COMMAND with its output appended to LOG and
# shows one line for the stage; on failure the end of the log and where the rest is.
walschaerts_stage() {
  local name=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%-40s' "$name ..."
  printf '\n==== %s: %s\n' "$name" "$*" >>"$log"
  if "$@" >>"$log" 2>&1; then
    echo " ok"
    return 0
  fi
  echo " FAILED"
  echo "---- last lines of ${log#"$walschaerts_root"/}:"
  tail -n 25 "$log"
  echo "---- the whole output is in ${log#"$walschaerts_root"/}"
  return 1
}

# walschaerts_install_packages LIST...: installs what the package lists name and is missing.
walschaerts_install_packages() {
  walschaerts_stage "packages" "$walschaerts_logs/packages.log" \
    "$walschaerts_root/scripts/dependencies.sh" "$@"
}

# walschaerts_ctest BUILD_DIR LOG NAME: runs every test of a build folder as one stage and
# shows ctest's closing lines (and the failed tests) on screen.
walschaerts_ctest() {
  local build=$1 log=$2 name=$3 status=0
  walschaerts_stage "$name" "$log" ctest --test-dir "$build" --output-on-failure -j"$walschaerts_jobs" ||
    status=$?
  # The closing lines of this run only: from its own stage header on.
  awk -v header="==== $name:" 'index($0, header) == 1 { n = 0 } { lines[++n] = $0 }
    END { for (i = 1; i <= n; i++) if (lines[i] ~ /tests passed|Total Test time/) print lines[i] }' "$log"
  return $status
}

walschaerts_jobs=${WALSCHAERTS_JOBS:-$(nproc)}  # parallel jobs of builds and ctest
