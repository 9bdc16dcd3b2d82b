#!/usr/bin/env bash
# Builds the Debian package and holds it to Debian's own checks: lintian with
# no error or warning, then, on the unpacked files, appstreamcli,
# desktop-file-validate, the manual pages, the copyright file and changelog,
# hardening-check, and stripped programs. Needs no root: nothing is installed.
# usage: deb_lint_test.sh CPACK BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 work=$3 src=$4
. "$(dirname "$0")/checks.sh"

rm -rf "$work"
mkdir -p "$work"
build_deb "$cpack" "$build" "$work"
check_lintian "$DEB"

root=$work/root
dpkg-deb -x "$DEB" "$root"
check_layout "$root/usr" "$src"
check_stripped "$root/usr"

rm -rf "$work"
echo "debian package lint: ok"
