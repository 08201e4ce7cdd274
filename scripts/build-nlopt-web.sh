#!/usr/bin/env bash
# Builds NLopt 2.7.1 for the browser build with emscripten, from Debian's source package of
# the same release as the native build's library, without its LGPL algorithms (luksan),
# which the tuner does not use: third_party/nlopt/without-luksan.patch takes them out of
# its source list and out of optimize.c. The tarball is checked against the SHA-256 kept in
# third_party/nlopt/ and cached in $cache, so a rebuild needs no network. Installs a static
# library and its headers into build-web/nlopt/ (scripts/build-web.sh passes that folder to
# the CMake graph) and writes the licences of what remains (MIT, and BSD-3 for slsqp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
version=2.7.1
tarball=nlopt_$version.orig.tar.gz
cache=${WALSCHAERTS_CACHE:-$root/build-web/cache}
out=$root/build-web/nlopt
patch_file=third_party/nlopt/without-luksan.patch
stamp=$out/stamp
want="$(sha256sum "$patch_file" "third_party/nlopt/$tarball.sha256" | sha256sum | cut -c1-64)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ -f "$out/lib/libnlopt.a" ]; then
  exit 0
fi

mkdir -p "$cache"
if ! (cd "$cache" && sha256sum --quiet -c "$root/third_party/nlopt/$tarball.sha256" >/dev/null 2>&1); then
  command -v dpkg-source >/dev/null || { echo "build-nlopt-web: dpkg-dev is missing" >&2; exit 1; }
  # A private apt configuration with Debian's source archive alone: the system's own
  # sources and lists stay as they are.
  apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/archives/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
           -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o Debug::NoLocking=1
           -o APT::Sandbox::User=root)
  apt-get "${options[@]}" -qq update
  (cd "$cache" && apt-get "${options[@]}" -qq --download-only source "nlopt=$version-5")
  (cd "$cache" && sha256sum --quiet -c "$root/third_party/nlopt/$tarball.sha256") || {
    echo "build-nlopt-web: $tarball does not match its SHA-256" >&2; exit 1; }
fi

work=$root/build-web/nlopt-build
rm -rf "$work" "$out"
mkdir -p "$work"
tar -xzf "$cache/$tarball" -C "$work"
patch -s -d "$work/nlopt-$version" -p1 <"$patch_file"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# C only: no StoGO or AGS (the C++ routines), no bindings, no tests.
emcmake cmake -S "$work/nlopt-$version" -B "$work/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=OFF -DNLOPT_CXX=OFF -DNLOPT_FORTRAN=OFF \
  -DNLOPT_PYTHON=OFF -DNLOPT_OCTAVE=OFF -DNLOPT_MATLAB=OFF -DNLOPT_GUILE=OFF -DNLOPT_SWIG=OFF \
  -DNLOPT_TESTS=OFF >/dev/null 2>&1 || { echo "build-nlopt-web: configuring NLopt failed" >&2; exit 1; }
cmake --build "$work/cmake" -j"${WALSCHAERTS_JOBS:-$(nproc)}" >/dev/null
cmake --install "$work/cmake" >/dev/null
if emnm "$out/lib/libnlopt.a" | grep -qi luksan; then
  echo "build-nlopt-web: the library still holds luksan code" >&2; exit 1
fi
source=$work/nlopt-$version
{
  echo "NLopt $version, built for this page without its LGPL part (the luksan algorithms)."
  echo "What remains is under the MIT licence below, except SLSQP (BSD-3, further below)."
  echo
  sed -n '/^Other portions of NLopt/,$p' "$source/COPYING"
  echo
  echo "----------------------------------------------------------------------------"
  echo "SLSQP"
  echo
  cat "$source/src/algs/slsqp/COPYRIGHT"
} >"$out/NLOPT-LICENSE.txt"
echo "$want" >"$stamp"
