#!/usr/bin/env bash
# Every C++ source and header of the project is laid out as .clang-format says
# (clang-format 14, Debian 12's). Prints the files that are not and exits 1 when there is
# any; `scripts/check-format.sh --fix` rewrites them in place instead.
#   scripts/check-format.sh [--fix] [PROJECT_ROOT]
set -euo pipefail
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/test-packages.txt lists it)" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path '*/node_modules/*' -print0)
if [ "$fix" = 1 ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
# One run of the formatter over every file; each file it would change is named in its
# warnings ("FILE:LINE:COL: error: code should be clang-formatted").
mapfile -t unformatted < <("$format" --dry-run -Werror "${files[@]}" 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}" >&2
  echo "check-format: ${#unformatted[@]} file(s) not laid out as .clang-format says; scripts/check-format.sh --fix mends them" >&2
  exit 1
fi
echo "check-format: every source is laid out as .clang-format says"
