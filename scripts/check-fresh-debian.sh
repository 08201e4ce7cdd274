#!/usr/bin/env bash
# Tries the README's two commands as a newcomer would, each as the very first command on
# a fresh minimal Debian 12 root (debootstrap's minbase with git added, nothing else): a
# clean clone of the repository, then `scripts/run.sh` with a standard input that ends (the
# program must build, start, show its opening screen and stop; `cmake --install build` must
# then work) and, in another fresh root, the whole `scripts/test.sh`. Needs root,
# debootstrap and the network to the Debian mirror.
#
#   scripts/check-fresh-debian.sh [--cache DIR] [--repo PATH] [--branch NAME] [--keep] [run|test]...
#
# The base root is made once and kept as DIR/bookworm-minbase-git.tar (default DIR:
# /var/tmp/walschaerts-debroot), so later runs start in seconds. WALSCHAERTS_JOBS, when
# set, is handed on to the commands, and so are the extra certificates of NODE_EXTRA_CA_CERTS. Each root is removed afterwards unless --keep is given;
# the commands' output is kept in DIR/run.log and DIR/test.log, their own logs in
# DIR/run-logs/ and DIR/test-logs/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=/var/tmp/walschaerts-debroot
repo=$here
branch=
keep=0
commands=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cache) cache=$2; shift 2 ;;
    --repo) repo=$(cd "$2" && pwd); shift 2 ;;
    --branch) branch=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    run | test) commands+=("$1"); shift ;;
    *) echo "usage: $0 [--cache DIR] [--repo PATH] [--branch NAME] [--keep] [run|test]..." >&2; exit 2 ;;
  esac
done
[ ${#commands[@]} -gt 0 ] || commands=(run test)
[ -n "$branch" ] || branch=$(git -C "$repo" rev-parse --abbrev-ref HEAD)
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap and chroot)" >&2; exit 2; }
base="$cache/bookworm-minbase-git.tar"

# The Debian mirror this machine's apt uses, so the root fetches from the same place.
host_mirror() {
  local uri
  uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uri" ] || uri=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\/debian\)[[:space:]].*/\2/p' \
    /etc/apt/sources.list 2>/dev/null | head -n 1)
  echo "$uri"
}

mounted=()
mount_into() {  # ROOT: what a chroot needs for apt, compilers, Xvfb and the sanitizers
  local root=$1
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount -t sysfs sys "$root/sys" && mounted+=("$root/sys")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" && mounted+=("$root/dev/pts")
  mount -t tmpfs shm "$root/dev/shm" && mounted+=("$root/dev/shm")
}
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  mounted=()
}
roots=()
cleanup() {
  unmount_all
  if [ "$keep" -eq 0 ]; then
    for root in "${roots[@]}"; do
      # Only ever a root of ours, and only with nothing mounted in it any more.
      if [ -n "$root" ] && ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
    done
  fi
}
trap cleanup EXIT

in_root() {  # ROOT COMMAND: runs COMMAND with bash inside ROOT, in a plain environment
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${WALSCHAERTS_JOBS:+WALSCHAERTS_JOBS=$WALSCHAERTS_JOBS} \
    ${extra_ca:+NODE_EXTRA_CA_CERTS=$extra_ca} /bin/bash -c "$*"
}

make_base() {
  local mirror root
  mirror=$(host_mirror)
  [ -n "$mirror" ] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 1; }
  root=$(mktemp -d /var/tmp/walschaerts-base.XXXXXX)
  chmod 755 "$root"
  roots+=("$root")
  echo "making the base root (debootstrap minbase bookworm, then git)"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log"; exit 1; }
  # A chroot has no init: daemons that packages would start are not started.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  mount_into "$root"
  in_root "$root" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git && apt-get clean" \
    >>"$cache/debootstrap.log" 2>&1 || { tail -n 20 "$cache/debootstrap.log"; exit 1; }
  unmount_all
  rm -f "$root/etc/resolv.conf"
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$root"
}

# fresh_root: a new root from the base with a clean clone of the repository in
# /root/walschaerts, its folder left in $root.
fresh_root() {
  root=$(mktemp -d /var/tmp/walschaerts-fresh.XXXXXX)
  roots+=("$root")
  tar -C "$root" -xf "$base"
  chmod 755 "$root"  # "/" as on a machine: mktemp's 0700 would shut every other user out
  # A network that inspects TLS is trusted inside as it is here (npm reads this file).
  if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/etc/host-extra-ca.pem"
    extra_ca=/etc/host-extra-ca.pem
  fi
  git clone -q --no-hardlinks --branch "$branch" "$repo" "$root/root/walschaerts"
  mount_into "$root"
}

extra_ca=
failures=0
seconds() { date +%s; }
mkdir -p "$cache"
[ -f "$base" ] || { start=$(seconds); make_base; echo "base root made in $(($(seconds) - start)) s"; }

for command in "${commands[@]}"; do
  start=$(seconds)
  fresh_root
  log="$cache/$command.log"
  echo "== $command: fresh root $root, clone of $branch ready in $(($(seconds) - start)) s"
  start=$(seconds)
  case "$command" in
    run)
      status=0
      in_root "$root" 'cd /root && walschaerts/scripts/run.sh </dev/null' >"$log" 2>&1 || status=$?
      echo "   scripts/run.sh: status $status in $(($(seconds) - start)) s (output in $log)"
      if grep -q 'any key to continue' "$log" && grep -q 'standard input ended' "$log" && [ "$status" -eq 1 ]; then
        echo "   the program started, showed its opening screen and stopped at the end of its input"
      else
        echo "   FAILED: the program did not show its opening screen"; tail -n 20 "$log"; failures=$((failures + 1))
      fi
      if in_root "$root" 'cmake --install /root/walschaerts/build --prefix /root/installed' >>"$log" 2>&1; then
        echo "   cmake --install build: ok ($(in_root "$root" 'ls /root/installed/bin' | tr '\n' ' '))"
      else
        echo "   FAILED: cmake --install build"; tail -n 10 "$log"; failures=$((failures + 1))
      fi
      ;;
    test)
      status=0
      in_root "$root" 'cd /root/walschaerts && scripts/test.sh' >"$log" 2>&1 || status=$?
      sed 's/^/   /' "$log" | grep -v '^   $' | tail -n 20
      echo "   scripts/test.sh: status $status in $(($(seconds) - start)) s (output in $log)"
      [ "$status" -eq 0 ] || failures=$((failures + 1))
      ;;
  esac
  # What the scripts logged inside the root, kept beside the output.
  rm -rf "$cache/$command-logs"
  cp -r "$root/root/walschaerts/build/logs" "$cache/$command-logs" 2>/dev/null || true
  unmount_all
done
[ "$failures" -eq 0 ] && echo "fresh Debian 12: every command worked"
exit $((failures > 0))
