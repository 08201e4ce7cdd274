#!/usr/bin/env bash
# Measures the browser build (scripts/build-web.sh) in headless Chromium: page load to the
# opening screen and the frame rate of the moving picture. ROUNDS and SECONDS_OF_PICTURE
# change how long it measures.
#   scripts/bench-web.sh [OLD_COMMIT]
# With OLD_COMMIT, also the report panel's time to answer a 91-angle sweep, this site
# against the site built from OLD_COMMIT (into build-old-web/), in turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build-web/site/index.html" ] || { echo "bench-web: build the site first (scripts/build-web.sh)" >&2; exit 1; }
old_site=
if [ $# -gt 0 ]; then
  old_source=$root/build-old-web/source
  rm -rf "$old_source"
  mkdir -p "$old_source"
  git -C "$root" archive "$1" | tar -x -C "$old_source"
  "$old_source/scripts/build-web.sh" >/dev/null
  old_site=$old_source/build-web/site
fi
cd "$root/tests/web"
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
node bench.mjs
[ -z "$old_site" ] || node bench-report.mjs "$old_site"
