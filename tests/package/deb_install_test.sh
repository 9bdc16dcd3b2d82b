#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine with dpkg, checks
# what it put where, starts the installed program through /usr/bin/zadizaze,
# then purges the package and checks that nothing of it is left.
# Needs root; skipped (status 77) otherwise.
# usage: deb_install_test.sh CPACK BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 work=$3 src=$4
. "$(dirname "$0")/checks.sh"

PKG=qorpaper

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi

# Every build tree's copy of this test installs into the one /usr of the
# machine: RUN_SERIAL keeps the other tests of one ctest run away, but not
# another run's copy, whose dpkg -i or purge would replace the program under
# the one started here. So the whole test runs holding a lock of the machine's
# own. flock holds it; -o keeps it from what the test starts, so a program
# left running cannot hold it on.
LOCK=/run/lock/qorpaper-deb-install.lock
if [ "${QOR_DEB_INSTALL_LOCKED:-}" != "$LOCK" ]; then
  mkdir -p "$(dirname "$LOCK")"
  status=0
  QOR_DEB_INSTALL_LOCKED=$LOCK flock -o -w 600 -E 75 "$LOCK" "$0" "$@" || status=$?
  [ "$status" -ne 75 ] || fail "another run of this test held $LOCK for 600 s"
  exit "$status"
fi

# dpkg ARGS..., waiting up to 5 minutes while another dpkg or apt on the
# machine holds dpkg's lock, where dpkg itself would fail at once.
dpkg_waiting() {
  local tries=300 status out
  while :; do
    status=0
    out=$(dpkg "$@" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || [ "$tries" -eq 0 ] || ! grep -q 'lock.* by another process' <<<"$out"; then
      [ -z "$out" ] || echo "$out"
      return "$status"
    fi
    tries=$((tries - 1))
    sleep 1
  done
}

# Known as installed, half-installed or leaving config files behind.
pkg_known() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$PKG" 2>/dev/null) || return 1
  [ -n "${status// /}" ] && [ "${status:1:1}" != n ]
}

STARTED_PID=
cleanup() {
  [ -z "$STARTED_PID" ] || kill -KILL "$STARTED_PID" 2>/dev/null || true
  # Never leave the package on the machine, whatever failed.
  if pkg_known; then dpkg_waiting --purge "$PKG" >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

# A package left by an earlier run must not hide what this one installs.
if pkg_known; then
  dpkg_waiting --purge "$PKG" >/dev/null || fail "cannot purge the $PKG already on this machine"
fi

rm -rf "$work"
mkdir -p "$work"
build_deb "$cpack" "$build" "$work"
deb=$DEB

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$PKG" ] || fail "package name is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is '$(field Architecture)'"
[ "$(field Version)" = "$QOR_VERSION" ] || fail "version is '$(field Version)', not $QOR_VERSION"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Found by dpkg-shlibdeps from what the program links, not written by hand.
for lib in libqt6widgets6 libjpeg62-turbo libc6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

shipped=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$shipped" = "$(installed_files)" ] || fail "the package holds other files than expected:"$'\n'"$shipped"

dpkg_waiting -i "$deb" >"$work/dpkg-install.log" 2>&1 || {
  cat "$work/dpkg-install.log" >&2
  fail "dpkg -i $deb failed"
}
[ "$(dpkg-query -W -f='${Status}' "$PKG")" = "install ok installed" ] ||
  fail "$PKG is not fully installed: $(dpkg-query -W -f='${Status}' "$PKG")"

# dpkg must own every file, so that removing the package takes them all.
owned=$(dpkg -L "$PKG")
while read -r f; do
  grep -qx "/usr/$f" <<<"$owned" || fail "dpkg -L $PKG does not list /usr/$f"
done < <(installed_files)

check_layout /usr "$src"
check_stripped /usr
check_libraries_found /usr/lib/qorpaper/zadizaze

# The menu starts Exec from the standard path: it must be our link.
exec_cmd=$(desktop_key /usr/share/applications/qorpaper.desktop Exec)
[ "$(PATH=/usr/bin:/bin command -v "$exec_cmd")" = /usr/bin/zadizaze ] ||
  fail "Exec=$exec_cmd does not start /usr/bin/zadizaze"

check_command_line /usr "$src"
# Found by name on the standard path, as a user asks for it.
man -w qorpaper | grep -q '^/usr/share/man/man1/qorpaper\.1' || fail "man -w qorpaper does not find the page"
[ "$(PATH=/usr/bin:/bin command -v qorpaper)" = /usr/bin/qorpaper ] || fail "qorpaper is not /usr/bin/qorpaper"

check_runs /usr/bin/zadizaze /usr/lib/qorpaper/zadizaze "$src"
check_window_and_help /usr/bin/zadizaze /usr/share/applications/qorpaper.desktop

# Remember what dpkg put down, then check the purge took all of it.
mapfile -t paths <<<"$owned"
dpkg_waiting --purge "$PKG" >"$work/dpkg-purge.log" 2>&1 || {
  cat "$work/dpkg-purge.log" >&2
  fail "dpkg --purge $PKG failed"
}
! pkg_known || fail "$PKG is still known to dpkg after the purge"
for p in "${paths[@]}"; do
  if [ -d "$p" ] && [ ! -L "$p" ]; then
    # A folder may stay only while it is another package's or still holds something.
    [ -n "$(ls -A "$p")" ] || dpkg -S "$p" >/dev/null 2>&1 || fail "empty folder $p is left after the purge"
    continue
  fi
  [ ! -e "$p" ] && [ ! -L "$p" ] || fail "$p is left after the purge"
done
[ ! -e /usr/lib/qorpaper ] || fail "/usr/lib/qorpaper is left after the purge"

rm -rf "$work"
echo "debian package install and removal: ok"
