#!/usr/bin/env bash
# Builds the program and the batch report for the browser with emscripten and assembles the
# site in build-web/site/: index.html, its script, style and wasm files, and the terminal
# pane's script from @xterm/xterm. Nothing in the site is fetched from another site.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in emcmake em++ npm; do
  command -v "$tool" >/dev/null || { echo "build-web: $tool is missing (scripts/dependencies.sh installs it)" >&2; exit 1; }
done
# Debian's emscripten finds its JavaScript optimizer's acorn among Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build=build-web
jobs=${WALSCHAERTS_JOBS:-$(nproc)}

# The header-only libraries, alone in a folder of their own: the system include folder
# itself must not be seen by emscripten's compiler.
mkdir -p "$build/include"
for library in nlohmann CLI; do
  if [ ! -d "/usr/include/$library" ]; then
    echo "build-web: /usr/include/$library is missing (nlohmann-json3-dev, libcli11-dev)" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$library" "$build/include/$library"
done
# tinygltf's header alone, compiled into the engine with no image library.
[ -f /usr/include/tiny_gltf.h ] || { echo "build-web: /usr/include/tiny_gltf.h is missing (libtinygltf-dev)" >&2; exit 1; }
ln -sfn /usr/include/tiny_gltf.h "$build/include/tiny_gltf.h"

# NLopt for the tuner, from its released source without its LGPL part (cached after the
# first build).
WALSCHAERTS_JOBS=$jobs scripts/build-nlopt-web.sh

# The same CMake graph as the native build; emcmake makes it take its EMSCRIPTEN branch.
# A folder configured from another source tree (the browser build once had a CMake project of
# its own under web/) is configured afresh rather than refused.
cache="$build/cmake/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
  rm -rf "$build/cmake"
fi
source scripts/common.sh
# shellcheck disable=SC2046  # one option a line, none holds a space
emcmake cmake -S . -B "$build/cmake" $(walschaerts_cmake_options run) -DCMAKE_BUILD_TYPE=Release \
  -DWALSCHAERTS_WEB_INCLUDE="$root/$build/include" -DWALSCHAERTS_WEB_NLOPT="$root/$build/nlopt" >/dev/null
cmake --build "$build/cmake" -j"$jobs"

# The terminal pane's library, at the version the lockfile pins.
(cd web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)

site=$build/site
rm -rf "$site"
mkdir -p "$site"
cp web/index.html web/wasm-loader.js web/page.js web/report-worker.js web/style.css "$site/"
cp web/workbench.js web/workbench-worker.js web/workbench.css "$site/"
cp web/tune-worker.js web/tune-panel.js "$site/"
cp "$build/cmake/walschaerts.js" "$build/cmake/walschaerts.wasm" \
   "$build/cmake/walschaerts-engine.js" "$build/cmake/walschaerts-engine.wasm" "$site/"
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css "$site/"
cp web/node_modules/@xterm/xterm/LICENSE "$site/xterm-LICENSE.txt"
cp "$build/nlopt/NLOPT-LICENSE.txt" "$site/nlopt-LICENSE.txt"

size=$(du -sb "$site" | cut -f1)
echo "build-web: site in $site, $size bytes"
if [ "$size" -gt 3000000 ]; then
  echo "build-web: the site is over its 3 MB budget" >&2
  exit 1
fi
