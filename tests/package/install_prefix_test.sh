#!/usr/bin/env bash
# `cmake --install` into a fresh prefix lays out the program, its help, the
# link, the desktop entry, the icons, the command line and its manual page;
# the tree still works after it is moved.
# usage: install_prefix_test.sh CMAKE BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 work=$3 src=$4
. "$(dirname "$0")/checks.sh"

STARTED_PID=
trap '[ -z "$STARTED_PID" ] || kill -KILL "$STARTED_PID" 2>/dev/null || true' EXIT

rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null

installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$(expected_files)" ] ||
  fail "cmake --install laid out other files than expected:"$'\n'"$installed"

check_layout "$work/prefix" "$src"
check_command_line "$work/prefix" "$src"
check_runs "$work/prefix/bin/zadizaze" "$work/prefix/lib/qorpaper/zadizaze" "$src"

# A link that named its target by absolute path would break here.
mv "$work/prefix" "$work/moved"
check_runs "$work/moved/bin/zadizaze" "$work/moved/lib/qorpaper/zadizaze" "$src"
check_window_and_help "$work/moved/bin/zadizaze" "$work/moved/share/applications/qorpaper.desktop"
check_command_line "$work/moved" "$src"

rm -rf "$work"
echo "install prefix layout: ok"
