#!/usr/bin/env bash
# The report's glTF files, binary and text, forward and backward gear, piston and slide
# valves, checked by the Khronos validator (npm gltf-validator, pinned by package-lock.json):
# no error and no warning. Usage: validate.sh WALSCHAERTS_REPORT
set -euo pipefail
report=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -d "$here/node_modules/gltf-validator" ]; then
  (cd "$here" && npm ci --prefer-offline --no-audit --no-fund --loglevel=error >/dev/null)
fi
printf 'Slide_valves\n-1\n8.25\n19\n20.625\n9.125\n5.5\n4.25\n34\n0\n9.5\n3\n0.594\n0.68\n1.875\n11.25\n6\n0\n10\n10\n16.8454\n' >"$work/slide"
"$report" --angles 15,0,-15 --gltf "$work/gear.glb" --unit in --step 5 >/dev/null
"$report" --angles 25 --gltf "$work/gear.gltf" --unit mm >/dev/null
"$report" "$work/slide" --angles -20 --gltf "$work/slide.glb" --unit in --seconds-per-turn 1.5 >/dev/null
node "$here/validate.mjs" "$work/gear.glb" "$work/gear.gltf" "$work/slide.glb"
