#!/usr/bin/env bash
# The tuner's default run in the page (build-web/site/, scripts/build-web.sh) in headless
# Chromium held to two cores, against the native tuner of build/ in turns:
#   scripts/bench-tuner-web.sh [ROUNDS]   (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build-web/site/index.html" ] || { echo "bench-tuner-web: build the site first (scripts/build-web.sh)" >&2; exit 1; }
cd "$root/tests/web"
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
taskset -c 0,1 node bench-tuner.mjs "${1:-3}"
