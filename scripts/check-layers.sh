#!/usr/bin/env bash
# The layering of src/: each folder may include only the folders of the table below, and
# the pure gear core nothing of the console. A library's include folder is all of src/,
# so a link list alone cannot stop a wrong include; this check does.
#   scripts/check-layers.sh [SOURCE_FOLDER]    (default: src/ of this checkout)
# Prints each include that breaks the table and exits 1 when there is any.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

declare -A allowed=(
  [numerics]="numerics"
  [data]="data platform"
  [gear]="gear numerics data"
  [input]="input platform"
  [params]="params gear numerics data input platform"
  [diagrams]="diagrams gear numerics data platform"
  [study]="study diagrams gear numerics data platform"
  [export]="export study diagrams gear numerics data platform"
  [cli]="cli data platform"
  [report]="report cli export study params diagrams gear numerics data platform"
  [tune]="tune cli export study diagrams gear numerics data platform"
  [app]="app params diagrams gear numerics data input platform"
  [platform]="platform"
)
# Headers a folder must not include although their folder is allowed: the moving picture
# and the oval diagrams draw, but ask nothing.
declare -A refused=(
  [diagrams]="platform/console.h platform/host.h"
)

faults=0
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=${relative%%/*}
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "$relative: folder $folder is not in the layering table" >&2
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    target=${included%%/*}
    ok=0
    for a in ${allowed[$folder]}; do [ "$a" = "$target" ] && ok=1; done
    for r in ${refused[$folder]:-}; do [ "$r" = "$included" ] && ok=0; done
    if [ "$ok" = 0 ]; then
      echo "$relative includes $included: $folder/ may include only ${allowed[$folder]}${refused[$folder]:+, and not ${refused[$folder]}}" >&2
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if [ "$faults" -gt 0 ]; then
  echo "check-layers: $faults include(s) against the layering" >&2
  exit 1
fi
echo "check-layers: every include keeps to the layering"
