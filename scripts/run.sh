#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in this terminal, working in
# the folder it is started from (where it finds "waldata" and writes "results").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/dependencies.sh" $(cat "$root/scripts/build-packages.txt")
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target walschaerts walschaerts-headless
exec "$root/build/walschaerts"
