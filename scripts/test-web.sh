#!/usr/bin/env bash
# Runs the browser tests: the page of build-web/site/ (scripts/build-web.sh) in headless
# Chromium and Firefox, driven by puppeteer-core, against the native programs of build/ (or
# of WALSCHAERTS_NATIVE_BUILD). WALSCHAERTS_BROWSERS=chromium (or firefox) runs one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/tests/web"
for file in "$root/build-web/site/index.html" "${WALSCHAERTS_NATIVE_BUILD:-$root/build}/walschaerts-headless"; do
  [ -e "$file" ] || { echo "test-web: $file is missing: build the site and the native programs first" >&2; exit 1; }
done
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
# One file after another: each starts its own browsers.
node --test --test-concurrency=1 page.test.mjs layout.test.mjs offline.test.mjs workbench.test.mjs workbench-picture.test.mjs workbench-live.test.mjs tuner.test.mjs workbench-use.test.mjs
