#!/usr/bin/env bash
# Installs a built package into a fresh minimal Debian 12 (debootstrap), so
# that Depends alone must bring in everything the program needs; starts it
# there through /usr/bin/zadizaze, purges it and checks nothing is left.
# Needs root, debootstrap and the network to the Debian mirror that this
# machine's apt uses (packaging/debian_mirror.sh); not part of CI.
#   usage: packaging/check-clean-debian.sh PACKAGE.deb [ROOT_DIR]
# ROOT_DIR (default /var/tmp/qorpaper-bookworm) is kept for a quicker next run;
# each run works on a copy of it.
set -euo pipefail
deb=$(realpath "$1")
base=${2:-/var/tmp/qorpaper-bookworm}
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tests/package/checks.sh"
QOR_VERSION=$(dpkg-deb -f "$deb" Version)

[ "$(id -u)" -eq 0 ] || fail "needs root"
command -v debootstrap >/dev/null || fail "needs debootstrap (apt-get install debootstrap)"

if [ ! -x "$base/usr/bin/apt-get" ]; then
  mirror=$("$src/packaging/debian_mirror.sh" bookworm) || fail "no Debian 12 mirror in this machine's apt sources"
  debootstrap --variant=minbase bookworm "$base" "$mirror" >"$base.log" 2>&1 ||
    fail "debootstrap failed, see $base.log"
fi
root=$(mktemp -d /var/tmp/qorpaper-clean.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/package.deb"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends /tmp/package.deb >"$root/tmp/install.log" 2>&1 || {
  cat "$root/tmp/install.log" >&2
  fail "apt-get could not install the package on a clean Debian 12"
}
check_layout "$root/usr" "$src"
owned=$(in_root dpkg -L qorpaper)

in_root sh -c 'QT_QPA_PLATFORM=offscreen /usr/bin/zadizaze >/dev/null 2>&1 & echo $!' >"$root/tmp/pid"
pid=$(cat "$root/tmp/pid")
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the program ended within 3 s on a clean Debian 12"
[ "$(readlink "/proc/$pid/exe")" = "$root/usr/lib/qorpaper/zadizaze" ] ||
  fail "the program runs as $(readlink "/proc/$pid/exe")"
kill -TERM "$pid"
wait_gone "$pid" 5 || fail "the program did not end on SIGTERM"

in_root apt-get purge -y -qq qorpaper >/dev/null 2>&1 || fail "apt-get purge failed"
while read -r p; do
  if [ -d "$root$p" ] && [ ! -L "$root$p" ]; then
    [ -n "$(ls -A "$root$p")" ] || fail "empty folder $p is left after the purge"
  elif [ -e "$root$p" ] || [ -L "$root$p" ]; then
    fail "$p is left after the purge"
  fi
done <<<"$owned"
echo "clean Debian 12: installs, starts, purges cleanly"
