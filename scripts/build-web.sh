#!/usr/bin/env bash
# Builds the program and the batch report for the browser with emscripten and assembles the
# site in build-web/site/: index.html, its scripts, style and wasm files, the terminal pane's
# script from @xterm/xterm, the icons, the manifest and the service worker that keeps the
# site for use offline. Nothing in the site is fetched from another site.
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
# Every file of web/ but its npm files and the service worker, which is written last.
for file in web/*; do
  case "${file##*/}" in
    package.json | package-lock.json | node_modules | service-worker.js) ;;
    *) cp "$file" "$site/" ;;
  esac
done
cp "$build/cmake/walschaerts.js" "$build/cmake/walschaerts.wasm" \
   "$build/cmake/walschaerts-engine.js" "$build/cmake/walschaerts-engine.wasm" "$site/"
cp web/node_modules/@xterm/xterm/lib/xterm.js web/node_modules/@xterm/xterm/css/xterm.css "$site/"
cp web/node_modules/@xterm/xterm/LICENSE "$site/xterm-LICENSE.txt"
cp "$build/nlopt/NLOPT-LICENSE.txt" "$site/nlopt-LICENSE.txt"

# The icons, drawn from the page's own SVG (rsvg-convert, Debian's librsvg2-bin).
command -v rsvg-convert >/dev/null || { echo "build-web: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
for width in 32 192 512; do
  rsvg-convert -w "$width" -h "$width" web/icon.svg -o "$site/icon-$width.png"
done

# The service worker keeps exactly this build's files, in a cache named by their hash.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
hash=$(cd "$site" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-16)
list=$(printf '%s\n' "./" $files | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s|BUILD_HASH|$hash|" -e "s|BUILD_FILES|[$list]|" web/service-worker.js >"$site/service-worker.js"

size=$(du -sb "$site" | cut -f1)
echo "build-web: site in $site, $size bytes (cache walschaerts-$hash); the largest files:"
(cd "$site" && find . -type f -printf '%s %P\n' | sort -rn | head -6 | sed 's/^/  /')
if [ "$size" -gt 4000000 ]; then
  echo "build-web: the site is over its 4 MB budget" >&2
  exit 1
fi
