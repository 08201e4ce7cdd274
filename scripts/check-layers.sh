#!/usr/bin/env bash
# The layering of src/: each folder may include only the folders of the table below, and
# the pure gear core nothing of the console. The two hosts, platform/desktop/ (terminal and
# window) and platform/web/ (the browser's canvas, terminal pane and page calls), are layers
# of their own over platform/: only the mains of app/ choose one, so the browser build and
# the native build share every other source. A library's include folder is all of src/,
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
  [cli]="cli gear data platform"
  [report]="report cli export study params diagrams gear numerics data platform"
  [tune]="tune cli export study diagrams gear numerics data platform"
  [page]="page tune cli export study diagrams gear numerics data platform"
  [app]="app params diagrams gear numerics data input platform platform/desktop platform/web"
  [platform]="platform"
  [platform/desktop]="platform/desktop platform"
  [platform/web]="platform/web platform"
)
# Headers a folder must not include although their folder is allowed: the moving picture
# and the oval diagrams draw, but ask nothing.
declare -A refused=(
  [diagrams]="platform/console.h platform/host.h"
)

# The layer of a path under src/: its first folder, or the host's folder under platform/.
layer_of() {
  case "$1" in
    platform/desktop/*) echo platform/desktop ;;
    platform/web/*) echo platform/web ;;
    *) echo "${1%%/*}" ;;
  esac
}

faults=0
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=$(layer_of "$relative")
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "$relative: folder $folder is not in the layering table" >&2
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    target=$(layer_of "$included")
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
