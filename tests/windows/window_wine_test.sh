#!/usr/bin/env bash
# The Windows window as a user gets it from the installer (installed
# silently, per user, in a Wine prefix of its own), on a real X server under
# Wine, driven from the keyboard: File > Open a binary through the window's
# Open dialog, File > Save a papertape through its Save As dialog, a start
# address typed into its box, Convert, File > Save log under the name it
# proposes, File > Exit. The papertape must hold the bytes that the Linux
# build writes for the same input and address, the log what the conversion
# did, and the program must end with status 0. A picture of the window after the
# conversion goes to OUT/window.png.
#   usage: window_wine_test.sh INSTALLER LINUX_QORPAPER OUT SOURCE_DIR
set -euo pipefail
installer=$1 qorpaper=$2 out=$(realpath -m "$3") src=$4
work=$out/work
mkdir -p "$out"
rm -rf "$work" && mkdir -p "$work"

export WINEPREFIX=$out/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# shellcheck source=tests/windows/wine_window.sh
. "$src/tests/windows/wine_window.sh"
cleanup() {
  stop_window_display
  # The server and the services the window started end with this test.
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  screen_to "$out"
  exit 1
}

[ -f "$installer" ] || fail "no installer at $installer (./build.sh windows makes it beside the zip)"
"$src/tests/windows/wine_prefix.sh" "$WINEPREFIX"
headless() { DISPLAY="" wine "$@" </dev/null | tr -d '\r'; }
# The per-user folder, emptied of a run before's installation and files:
# what the window runs from is the installer's alone.
top=$(realpath -m "$(headless winepath -u "$(headless cmd /c 'echo %LOCALAPPDATA%\Programs\qorpaper')")")
rm -rf "$top"
headless "$installer" /S /CurrentUser /NoPath || fail "the silent installation failed"
wineserver -w
[ -f "$top/zadizaze.exe" ] || fail "the installer put no zadizaze.exe into $top"
start_window_display "$work"

# 300 bytes, so a dozen full records and a short one; the reference is the
# Linux build's papertape of them.
# The dialogs open in the program's folder, the current one, as the Start
# menu entry sets it: the files are named there as a user types them,
# without a folder (a long path gives the dialog's completer time to take
# keys of it).
for i in $(seq 0 299); do printf "\\x$(printf %02x $(((i * 37 + 11) % 256)))"; done >"$top/prog.bin"
"$qorpaper" to-tape -s '$1000' "$top/prog.bin" "$work/expected.pap"

start_window "$top" "$out/wine.log"
file_menu_item 1
answer_file_dialog Open prog.bin
file_menu_item 2
answer_file_dialog "Save As" prog.pap
# After a dialog the log has the keyboard again, as when the window
# opened: Tab goes on to the start-address box, whose text a new address
# replaces, and again to Convert, and Space presses it.
focus_main
xdotool key Tab
pause
xdotool key ctrl+a
xdotool type --delay 30 '$1000'
xdotool key Tab
pause
xdotool key space
for _ in $(seq 20); do [ -s "$top/prog.pap" ] && break; pause; done
pause 1
window_picture "$out/window.png"

# Save log proposes prog.bin.txt beside the input.
file_menu_item 3
answer_file_dialog "Save As"

exit_window
# The log as the window keeps it, with CR LF; the lines that name no path
# (how a path is shown is the window's own test's).
log_file=$top/prog.bin.txt
[ -f "$log_file" ] || fail "no log file prog.bin.txt"
mapfile -t lines < <(sed 's/\r$//' "$log_file")
[[ "${lines[0]}" == "Log QOR Paper "?* ]] || fail "header line: ${lines[0]}"
for line in "Input type set to Binary" "Output type set to Papertape" "Start address set to \$1000" \
  "Converting to papertape" "Converting to papertape finished"; do
  printf '%s\n' "${lines[@]}" | grep -qxF "$line" || fail "the log has no line '$line': ${lines[*]}"
done
[ "${#lines[@]}" -eq 8 ] || fail "the log has ${#lines[@]} lines: ${lines[*]}"
[ "$(grep -c $'\r$' "$log_file")" -eq 8 ] || fail "the log's lines do not end with CR LF"
[ -f "$top/prog.pap" ] || fail "no papertape written"
cmp "$work/expected.pap" "$top/prog.pap" || fail "the papertape differs from the Linux build's"
echo "PASS: the installed zadizaze.exe converted $(stat -c %s "$top/prog.bin") bytes as Linux does; picture in $out/window.png"
