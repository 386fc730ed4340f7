#!/usr/bin/env bash
# Follows the README on a bare Debian 12 and reports what each command costs.
#
# A Debian 12 minbase root (debootstrap, cached in $TEZDESK_BARE_CACHE, by default
# ~/.cache/tezdesk-bare) gets a clone of this repository's last commit; there, as root with an
# empty environment (no LANG, no LC_*), it runs the README's commands in order: apt-get
# update and install git and make, make run (until the program has filled its program folder;
# then it is ended), make test, make package. The package then goes into a second fresh root,
# where it is installed with apt-get, started, and made to convert a text file through its
# scheduler (scripts/check-convert.sh). For each command it prints the minutes it took, the
# packages it added and the disk the root grew by; lintian's verdict on the package, too.
#
#   scripts/bare-check.sh            (as root; 18 minutes with BARE_JOBS=8 on 8 cores; the
#                                     first run builds the cached root too)
# BARE_JOBS (default 4) is the JOBS the builds in the root use.
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "bare-check: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd)
# Every mount below lives in a mount namespace of this run's own: nothing reaches the host's
# mount table, and all of it goes when the run ends, however it ends.
if [ -z "${TEZDESK_BARE_NAMESPACE:-}" ]; then
  TEZDESK_BARE_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

cache=${TEZDESK_BARE_CACHE:-$HOME/.cache/tezdesk-bare}
mirror=${TEZDESK_BARE_MIRROR:-http://deb.debian.org/debian}
jobs=${BARE_JOBS:-4}
base="$cache/bookworm-minbase.tar"
mkdir -p "$cache"

if [ ! -s "$base" ]; then
  echo "bare-check: building the Debian 12 minbase root (once; cached in $base)"
  rm -rf "$cache/base.tmp"
  debootstrap --variant=minbase bookworm "$cache/base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log" >&2; exit 1; }
  tar -C "$cache/base.tmp" -cf "$base.part" .
  mv "$base.part" "$base"
  rm -rf "$cache/base.tmp"
fi

# A fresh root from the cached one, with what a booted system has: /proc, /sys, /dev, a
# /dev/shm of its own, the host's name servers.
fresh_root() {
  local root=$1
  rm -rf --one-file-system "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
}

# A command in the root as root, with nothing of this shell's environment but a PATH and a
# HOME (what a root login has), and the builds' JOBS.
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root JOBS="$jobs" /bin/bash -c "$*"
}

packages_in() { chroot "$1" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'; }
megabytes_in() { du -sxm "$1" | cut -f1; }

report=()
# measure ROOT LABEL COMMAND: runs COMMAND in ROOT, notes minutes, packages and disk it added.
measure() {
  local root=$1 label=$2 command=$3
  local p0 d0 t0 rc
  p0=$(packages_in "$root")
  d0=$(megabytes_in "$root")
  t0=$(date +%s)
  echo "bare-check: $label"
  in_root "$root" "$command" </dev/null >"$cache/$(echo "$label" | tr -c 'a-z0-9\n' '-').log" 2>&1 && rc=0 || rc=$?
  local seconds=$(($(date +%s) - t0))
  local line
  line=$(printf '%-28s %5.1f min  %+5d packages  %+7d MB  exit %d' "$label" "$(awk "BEGIN { print $seconds / 60 }")" \
    $(($(packages_in "$root") - p0)) $(($(megabytes_in "$root") - d0)) "$rc")
  report+=("$line")
  echo "  $line"
  if [ "$rc" -ne 0 ]; then
    echo "bare-check: \"$command\" failed; its log: $cache/$(echo "$label" | tr -c 'a-z0-9\n' '-').log" >&2
    tail -40 "$cache/$(echo "$label" | tr -c 'a-z0-9\n' '-').log" >&2
    print_report
    exit 1
  fi
}
print_report() {
  echo
  echo "bare-check: Debian 12 minbase, LANG unset, JOBS=$jobs"
  printf '  %s\n' "${report[@]}"
}

# --- The README, top to bottom, in the first root.
build_root="$cache/build-root"
fresh_root "$build_root"
measure "$build_root" "apt-get install git make" "apt-get update -qq && apt-get install -y -qq git make"
git clone --quiet "$here" "$build_root/root/tezdesk"
# make run ends only when the program does: started means that it filled its program folder
# and still runs; then it is ended.
measure "$build_root" "make run" '
  cd /root/tezdesk
  QT_QPA_PLATFORM=offscreen setsid make run >/root/make-run.log 2>&1 &
  pid=$!
  until [ -e /root/.local/share/tezdesk/PCTS.LST ]; do
    kill -0 $pid 2>/dev/null || { cat /root/make-run.log; exit 1; }
    sleep 2
  done
  sleep 5
  kill -0 $pid 2>/dev/null || { cat /root/make-run.log; exit 1; }
  kill -- -$pid
  cat /root/make-run.log'
measure "$build_root" "make test" "cd /root/tezdesk && make test"
measure "$build_root" "make package" "cd /root/tezdesk && make package"
deb=$(ls "$build_root"/root/tezdesk/build/package/tezdesk_*.deb)

# lintian's verdict, given on this machine (install-deps.sh --bare-check installs it), so that
# the root holds only what the README's commands installed.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
echo "bare-check: lintian:"
echo "${lintian_out:-  (nothing to say)}" | sed 's/^/  /'
report+=("lintian: $(echo "$lintian_out" | grep -c '^E:' || true) errors, $(echo "$lintian_out" | grep -c '^W:' || true) warnings")

# --- The package in a second fresh root: installed, started, converting a file.
install_root="$cache/install-root"
fresh_root "$install_root"
cp "$deb" "$install_root/tmp/"
cp "$here/scripts/check-convert.sh" "$install_root/tmp/"
measure "$install_root" "apt-get install the .deb" \
  "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb")"
measure "$install_root" "start and convert a file" "QT_QPA_PLATFORM=offscreen /tmp/check-convert.sh /usr/bin/tezdesk"
measure "$install_root" "man tezdesk" \
  "apt-get install -y -qq man-db >/dev/null && man -P cat tezdesk | head -3"

print_report
# The roots go, their mounts first (so that nothing of the host's /dev is touched).
for root in "$build_root" "$install_root"; do
  umount -R "$root/dev" "$root/proc" "$root/sys"
  rm -rf --one-file-system "$root"
done
