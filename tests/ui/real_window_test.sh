#!/usr/bin/env bash
# The shipped program on a real X server, driven as a person would with the
# keyboard and the mouse: File > Open a binary, File > Save a papertape, type
# a start address, click Convert, File > Save log, File > Exit. Then the
# files must hold exactly what the papertape format and the log prescribe.
#
#   real_window_test.sh ZADIZAZE [SCREENSHOT.png]
#
# The program is started through a symbolic link, as an installed copy is,
# and must still find its help file next to the real executable.
# With a second argument it also saves a picture of the window there.
set -euo pipefail

exe=$(realpath "$1")
screenshot=${2:+$(realpath -m "$2")}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  # The whole screen as it was, for finding out what went wrong.
  [ -n "${REAL_WINDOW_FAILURE_SHOT:-}" ] && xwd -silent -root >"$REAL_WINDOW_FAILURE_SHOT" 2>/dev/null
  exit 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config"

# The input: 26 bytes 00..19, so one full record of 24 and one of 2.
input_bytes=""
for i in $(seq 0 25); do input_bytes+=$(printf '\\x%02x' "$i"); done
printf "$input_bytes" >"$work/prog.bin"
# Worked out by hand from the format, start address $1000:
#   ;18 1000 00..17 013C  (18+10+00 + 0+1+...+23 = 0x13C)
#   ;02 1018 18 19 005B   (02+10+18 + 18+19 = 0x5B)
#   ;00 0002 0002, and nothing after it
printf ';181000000102030405060708090A0B0C0D0E0F1011121314151617013C\r\n;0210181819005B\r\n;0000020002' \
  >"$work/expected.pap"

mkdir "$work/bin"
ln -s "$exe" "$work/bin/zadizaze"
cd "$work"
"$work/bin/zadizaze" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --name '^QOR Papertape Conversion$' | head -1) ||
  fail "the main window did not appear"
xdotool windowfocus --sync "$window"
sleep 0.5

# With no window manager there is no frame: the window is its frame.
# geometry ID: sets X Y WIDTH HEIGHT of the window.
geometry() {
  unset X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
geometry "$window"
[ "$X,$Y ${WIDTH}x$HEIGHT" = "509,156 574x406" ] || fail "window at $X,$Y ${WIDTH}x$HEIGHT"

pause() { sleep 0.4; }

# Waits for a window whose title is exactly $1 and gives it the keyboard.
wait_for_window() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
    fail "no window \"$1\""
  xdotool windowfocus --sync "$id"
  pause
}

# Opens menu number $1 (1 File, 2 Help) from the keyboard and picks its
# item number $2.
menu_item() {
  xdotool key alt
  pause
  for _ in $(seq 2 "$1"); do xdotool key Right; done
  xdotool key Down
  pause
  for _ in $(seq 2 "$2"); do xdotool key Down; done
  xdotool key Return
  pause
}
file_menu_item() { menu_item 1 "$1"; }

# Presses Return until the dialog titled $1 has closed: while the
# completer lists suggestions, the first Return only closes that list.
confirm_dialog() {
  for _ in 1 2 3; do
    xdotool key Return
    pause
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || break
  done
  xdotool search --onlyvisible --name "^$1\$" >/dev/null && fail "dialog \"$1\" stayed open"
  xdotool windowfocus --sync "$window"
  pause
}

# Types a full path into a file dialog's name box and confirms it.
answer_file_dialog() {
  wait_for_window "$1"
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  pause
  confirm_dialog "$1"
}

# Where the controls are: below a menu bar whose height depends on the
# font. The start-address box is the first white area in the column x=60.
xwd -silent -id "$window" >"$work/window.xwd"
box_top=$(od -An -tu4 --endian=big -j0 -N4 "$work/window.xwd")
header=$box_top
bytes_per_line=$(od -An -tu4 --endian=big -j48 -N4 "$work/window.xwd")
ncolors=$(od -An -tu4 --endian=big -j76 -N4 "$work/window.xwd")
data=$((header + ncolors * 12))
box_top=""
for y in $(seq 0 150); do
  pixel=$(od -An -tx1 -j$((data + y * bytes_per_line + 60 * 4)) -N3 "$work/window.xwd" | tr -d ' ')
  if [ "$pixel" = ffffff ]; then box_top=$y; break; fi
done
[ -n "$box_top" ] || fail "start-address box not found"
client_top=$((box_top - 41))

file_menu_item 1
answer_file_dialog Open "$work/prog.bin"
file_menu_item 2
answer_file_dialog "Save As" "$work/prog.pap"

# Into the box with the mouse, replace its text, then click Convert.
xdotool mousemove --window "$window" 84 $((client_top + 50)) click 1
pause
xdotool key ctrl+a
xdotool type --delay 30 '$1000'
pause
xdotool mousemove --window "$window" 84 $((client_top + 92)) click 1
sleep 1

# Save log proposes prog.bin.txt next to the input; Return takes it.
file_menu_item 3
wait_for_window "Save As"
confirm_dialog "Save As"

if [ -n "$screenshot" ]; then
  xwd -silent -id "$window" >"$work/shot.xwd"
  convert "xwd:$work/shot.xwd" "$screenshot"
fi

# Help Topics finds zadizaze.hlp beside the real executable, not the link.
menu_item 2 1
wait_for_window "Help - zadizaze.hlp"
xdotool windowfocus --sync "$window"
pause

file_menu_item 4
status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "File > Exit did not end the program"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

cmp "$work/expected.pap" "$work/prog.pap" || fail "papertape differs from the format"

[ -f "$work/prog.bin.txt" ] || fail "no log file prog.bin.txt"
mapfile -t lines < <(sed 's/\r$//' "$work/prog.bin.txt")
expected=(
  "Input file is $work/prog.bin"
  "Input type set to Binary"
  "Output file$work/prog.pap"
  "Output type set to Papertape"
  "Start address set to \$1000"
  "Converting to papertape"
  "Converting to papertape finished"
)
[[ "${lines[0]}" == "Log QOR Paper "?* ]] || fail "header line: ${lines[0]}"
[ "${#lines[@]}" -eq $((${#expected[@]} + 1)) ] || fail "log has ${#lines[@]} lines: ${lines[*]}"
for i in "${!expected[@]}"; do
  [ "${lines[$((i + 1))]}" = "${expected[$i]}" ] || fail "log line $((i + 2)): '${lines[$((i + 1))]}'"
done
# Every line ends with CR LF, the last one too, and nothing else is there.
{ printf '%s\r\n' "${lines[0]}"; printf '%s\r\n' "${expected[@]}"; } | cmp - "$work/prog.bin.txt" ||
  fail "log file is not the lines with CR LF"

# Scaled by 1.5 the screen is too narrow for the designed place: the window
# opens inside it, moved only sideways and not resized (861x609 pixels).
QT_SCALE_FACTOR=1.5 "$work/bin/zadizaze" >"$work/app-scaled.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --name '^QOR Papertape Conversion$' | head -1) ||
  fail "the scaled window did not appear"
sleep 0.5
geometry "$window"
[ "$Y" -eq 234 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((X + WIDTH)) -ge 1278 ] ||
  fail "scaled window at $X,$Y ${WIDTH}x$HEIGHT"
{ [ "$WIDTH" -ge 860 ] && [ "$WIDTH" -le 862 ] && [ "$HEIGHT" -ge 608 ] && [ "$HEIGHT" -le 610 ]; } ||
  fail "scaled window resized to ${WIDTH}x$HEIGHT"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
echo "PASS"
