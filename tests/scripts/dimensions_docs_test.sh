#!/usr/bin/env bash
# docs/dimensions.md and its drawing are what the docs target writes from the field table
# and the built-in set: fails, showing the difference, when either was left behind.
#   dimensions_docs_test.sh WALSCHAERTS_DIMENSIONS DOCS_FOLDER
set -euo pipefail
written=$(mktemp -d)
trap 'rm -rf "$written"' EXIT
"$1" "$written"
status=0
for file in dimensions.md dimensions.svg; do
  if ! diff -u "$2/$file" "$written/$file"; then
    echo "docs/$file is not what the docs target writes: cmake --build build --target docs" >&2
    status=1
  fi
done
exit $status
