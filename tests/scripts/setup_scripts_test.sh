#!/usr/bin/env bash
# The set-up scripts' shared pieces: every CMake option of the project stated in every
# configure profile, the profiles' choices, and which packages dependencies.sh asks apt for.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
source "$root/scripts/common.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every option() of every CMakeLists.txt, once, with ON or OFF, in every profile.
options=$(find "$root" -name CMakeLists.txt -not -path "$root/build*" -exec \
  sed -n 's/^[[:space:]]*option(\([A-Za-z0-9_]*\).*/\1/p' {} + | sort -u)
[ -n "$options" ] || fail "no option() found in the CMakeLists.txt files"
for profile in run test sanitize fuzz; do
  given=$(walschaerts_cmake_options "$profile") || fail "profile $profile refused"
  for option in $options; do
    count=$(grep -cE "^-D$option=(ON|OFF)$" <<<"$given")
    [ "$count" -eq 1 ] || fail "profile $profile states $option $count times"
  done
  grep -q '^-DCMAKE_BUILD_TYPE=' <<<"$given" || fail "profile $profile leaves the build type open"
done

expect() {  # PROFILE OPTION=VALUE...
  local profile=$1 given
  shift
  given=$(walschaerts_cmake_options "$profile")
  for pair in "$@"; do
    grep -qx -- "-D$pair" <<<"$given" || fail "profile $profile lacks $pair"
  done
}
expect run WALSCHAERTS_TESTS=OFF WALSCHAERTS_BENCH=OFF WALSCHAERTS_SANITIZE=OFF WALSCHAERTS_FUZZ=OFF
expect test WALSCHAERTS_TESTS=ON WALSCHAERTS_BENCH=ON WALSCHAERTS_SANITIZE=OFF WALSCHAERTS_FUZZ=OFF
expect sanitize WALSCHAERTS_TESTS=ON WALSCHAERTS_SANITIZE=ON WALSCHAERTS_FUZZ=OFF
expect fuzz WALSCHAERTS_FUZZ=ON WALSCHAERTS_TESTS=OFF WALSCHAERTS_SANITIZE=OFF
walschaerts_cmake_options nonsense >/dev/null 2>&1 && fail "an unknown profile is taken"

# walschaerts_configure hands cmake the source, the folder, the profile and the extras.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/args"\n' "$fake" >"$fake/cmake"
printf '#!/bin/sh\necho "$@" >>"%s/apt"\n' "$fake" >"$fake/apt-get"
printf '#!/bin/sh\necho "$@" >>"%s/apt"\n' "$fake" >"$fake/sudo"
chmod +x "$fake/cmake" "$fake/apt-get" "$fake/sudo"
PATH="$fake:$PATH" walschaerts_configure "$fake/b" run -DEXTRA=1
expected=$(printf '%s\n' -S "$root" -B "$fake/b"; walschaerts_cmake_options run; echo -DEXTRA=1)
[ "$(cat "$fake/args")" = "$expected" ] || fail "walschaerts_configure passed: $(tr '\n' ' ' <"$fake/args")"

# dependencies.sh: comments skipped; "PACKAGE COMMAND" only when COMMAND is missing.
cat >"$fake/list" <<'LIST'
# a comment line
bash            # installed
surely-not-a-package-h10 sh
also-not-installed-h10 surely-no-such-command-h10
LIST
out=$(PATH="$fake:$PATH" "$root/scripts/dependencies.sh" "$fake/list")
[ "$out" = "installing: also-not-installed-h10" ] || fail "dependencies.sh said: $out"
grep -q 'install -y --no-install-recommends also-not-installed-h10$' "$fake/apt" ||
  fail "apt-get was asked: $(cat "$fake/apt")"
rm -f "$fake/apt"
out=$(PATH="$fake:$PATH" "$root/scripts/dependencies.sh" <(echo bash))
[ "$out" = "all packages installed" ] && [ ! -e "$fake/apt" ] ||
  fail "an installed package still ran apt-get: $out"

[ "$failures" -eq 0 ] && echo "set-up scripts: all checks passed"
exit $((failures > 0))
