#!/usr/bin/env bash
# Measures the browser build (scripts/build-web.sh) in headless Chromium: page load to the
# opening screen and the frame rate of the moving picture. ROUNDS and SECONDS_OF_PICTURE
# change how long it measures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$root/build-web/site/index.html" ] || { echo "bench-web: build the site first (scripts/build-web.sh)" >&2; exit 1; }
cd "$root/tests/web"
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
node bench.mjs
