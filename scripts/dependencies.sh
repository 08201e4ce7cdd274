#!/usr/bin/env bash
# Installs the Debian packages of the given package lists (files in scripts/) that are not
# installed yet. A line of a list is a package name, optionally followed by a command: such
# a package is installed only when that command is not found, so a tool that came from
# elsewhere (Node.js's npm, say) is left alone. As root apt-get runs directly, otherwise
# through sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for list in "$@"; do
  [ -e "$list" ] || list="$here/$list"
  while read -r package command _; do
    [ -n "$package" ] || continue
    if [ -n "$command" ]; then
      command -v "$command" >/dev/null 2>&1 || missing+=("$package")
    else
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
    fi
  done < <(sed -e 's/#.*//' "$list")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "all packages installed"
  exit 0
fi
echo "installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
