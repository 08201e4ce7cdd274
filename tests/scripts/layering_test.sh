#!/usr/bin/env bash
# The layering check passes on the program's own sources and fails on an include that
# reaches up or into the console from the gear core, or into a host (the desktop's or the
# browser's) from anywhere but the mains of app/.
set -uo pipefail
root=${1:?usage: layering_test.sh PROJECT_ROOT}
check=$root/scripts/check-layers.sh
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$check" "$root/src" >/dev/null || fail "the program's own sources break the layering"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# Each case: a file, the include it gets, whether the check must refuse it.
cases=(
  "gear/bad.cpp platform/console.h refused"
  "gear/bad.cpp params/params.h refused"
  "numerics/bad.h gear/gear.h refused"
  "diagrams/bad.cpp platform/console.h refused"
  "diagrams/fine.cpp platform/graphics.h allowed"
  "params/fine.cpp platform/console.h allowed"
  "unknown/bad.cpp data/locodata.h refused"
  "platform/bad.cpp platform/web/web_host.h refused"
  "platform/bad.cpp platform/desktop/desktop_host.h refused"
  "platform/web/bad.cpp platform/desktop/terminal.h refused"
  "platform/web/bad.cpp gear/gear.h refused"
  "platform/web/fine.cpp platform/framebuffer.h allowed"
  "diagrams/bad.cpp platform/web/page_bridge.h refused"
  "app/fine.cpp platform/web/page_bridge.h allowed"
  "page/fine.cpp study/report_builder.h allowed"
  "page/bad.cpp report/report_options.h refused"
  "page/bad.cpp params/params.h refused"
)
for c in "${cases[@]}"; do
  read -r file included want <<<"$c"
  rm -rf "$tree/src"
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '#include <cmath>\n#include "%s"\n' "$included" >"$tree/src/$file"
  if out=$("$check" "$tree/src" 2>&1); then got=allowed; else got=refused; fi
  [ "$got" = "$want" ] || fail "$file including $included: $got, expected $want"
  if [ "$want" = refused ] && ! grep -q "$file" <<<"$out"; then fail "$file not named: $out"; fi
done

[ "$failures" -eq 0 ] && echo "layering: all cases pass"
exit $((failures > 0))
