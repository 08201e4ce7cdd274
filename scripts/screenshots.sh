#!/usr/bin/env bash
# Remakes the two screenshots in docs/ with walschaerts-headless and the built-in default
# set: the oval diagrams of lift-arm angles 15, 0 and -15, and one frame of the moving
# picture at 15. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$walschaerts_root
build=${BUILD_DIR:-$root/build}
# A folder already configured keeps its choices (tests on or off); a new one gets the programs.
[ -f "$build/CMakeCache.txt" ] || walschaerts_configure "$build" run >/dev/null
cmake --build "$build" -j"$walschaerts_jobs" --target walschaerts-headless >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"  # no data file here: the default set is used

# Opening screen, "any key to continue", no changes; then the run loop's own keys.
printf '%s' '  NO15\r0\r-15\r99\r ' >ovals.keys
"$build/walschaerts-headless" ovals.keys --shots ovals >/dev/null
cp ovals/final.png "$root/docs/oval-diagrams.png"

printf '%s' '  NM15\r\w60;x99\r ' >picture.keys
"$build/walschaerts-headless" picture.keys --shots picture --frame 55 >/dev/null
cp picture/frame-55.png "$root/docs/moving-picture.png"
echo "wrote docs/oval-diagrams.png and docs/moving-picture.png"
