#!/usr/bin/env bash
# Installs what is missing, builds all programs, and starts the program in this terminal,
# working in the folder it is started from (where it finds "waldata" and writes "results").
# What apt-get, CMake and the compiler say goes to build/logs/run.log.
set -euo pipefail
source "$(dirname "$0")/common.sh"
log="$walschaerts_logs/run.log"
mkdir -p "$walschaerts_logs" && : >"$log"
walschaerts_stage "packages" "$log" "$walschaerts_root/scripts/dependencies.sh" build-packages.txt
walschaerts_stage "configure build/" "$log" walschaerts_configure "$walschaerts_root/build" run
walschaerts_stage "build the programs" "$log" cmake --build "$walschaerts_root/build" -j"$walschaerts_jobs"
exec "$walschaerts_root/build/walschaerts"
