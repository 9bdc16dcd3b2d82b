# shellcheck shell=bash
# The window under Wine on an X server of its own (Xvfb, no window
# manager), driven from the keyboard with xdotool: sourced by the tests that
# start zadizaze.exe. The sourcing script defines fail MESSAGE..., sets
# WINEPREFIX, and calls stop_window_display on its way out.
#   start_window_display WORK   an X server; DISPLAY names it
#   start_window FOLDER LOG     zadizaze.exe from FOLDER, as its Start menu
#                               entry starts it; $window is its main window
#   file_menu_item N            File's Nth item (Open, Save, Save log, Exit)
#   answer_file_dialog TITLE [NAME]
#   exit_window                 File > Exit; fails unless it ends with 0
#   window_picture FILE         the main window as a PNG, which must show
#                               its pictures and controls
xvfb_pid=""
app_pid=""
window=""
root_window=""

start_window_display() {  # WORK
  # Xvfb picks a free number and writes it to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(cat "$1/display")"
  export DISPLAY
  root_window=$(xwininfo -root | awk '/Window id/ { print $4 }')
  # Wine waits for a window manager's WM_TAKE_FOCUS before it activates a
  # window; with none, X's focus must do.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /d N /f >/dev/null 2>&1
}

stop_window_display() {
  local pid
  for pid in $app_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  app_pid="" xvfb_pid=""
}

# The whole screen and its windows as they were, for finding out what went
# wrong; nothing without a display.
screen_to() {  # DIR
  [ -n "${DISPLAY:-}" ] || return 0
  xwd -silent -root | xwdtopnm 2>/dev/null | pnmtopng >"$1/failure.png" 2>/dev/null
  xwininfo -root -tree >"$1/failure-windows.txt" 2>&1
  echo "(the screen as it was: $1/failure.png)" >&2
}

pause() { sleep "${1:-0.5}"; }

start_window() {  # FOLDER LOG
  (cd "$1" && exec wine zadizaze.exe) >"$2" 2>&1 &
  app_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^QOR Papertape Conversion$' | head -1) ||
    fail "the main window did not appear"
  pause 2
  kill -0 "$app_pid" 2>/dev/null || fail "the window ended by itself"
}

# Also fails unless the window is drawn: its two pictures give it thousands
# of colours (5,100 here), where a window left blank has one; the part left
# of them, the labels, box, button and log, has about 15.
window_picture() {  # FILE
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$1"
  local whole controls
  whole=$(pngtopnm "$1" | ppmhist -noheader | wc -l)
  controls=$(pngtopnm "$1" | pnmcut -left 0 -top 0 -width 235 | ppmhist -noheader | wc -l)
  [ "$whole" -ge 1000 ] || fail "the window's pictures are not drawn: $whole colours in $1"
  [ "$controls" -ge 8 ] || fail "the window's controls are not drawn: $controls colours left of its pictures in $1"
}

# Waits for a window whose title is exactly $1 and gives it the keyboard.
wait_for_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1) ||
    fail "no window \"$1\""
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  pause
}
# Gives the main window the keyboard: X's focus away and back, which Wine
# (told so above) takes for the window's activation, as a click on its
# title bar is on Windows. Without a window manager nothing else activates
# it again after a dialog.
focus_main() {
  xdotool windowfocus --sync "$root_window" 2>/dev/null || true
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  pause
}
left_edge() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*\),.*/\1/p'; }
# The File menu is on the screen: Qt's popup, which has no caption, so that
# Qt names its window after the program ("DOROROVA", as its message boxes
# are titled), at the main window's left edge. Any window of the program
# would not do: Wine's own window menu, which an Alt can open instead, is
# one of the program's too, and a dialog's list of name suggestions has the
# same name (but not the same place).
file_menu_shown() {
  local id main
  main=$(left_edge "$window")
  for id in $(xdotool search --onlyvisible --name '^DOROROVA$' 2>/dev/null); do
    [ "$(left_edge "$id")" = "$main" ] && return 0
  done
  return 1
}
# Opens the File menu from the keyboard (Alt, Down) and picks its item
# number $1. Under Wine an Alt now and then opens no menu (Wine's own menu
# mode takes it): the items are gone down to only once the File menu is
# shown, else the window is given the keyboard again and Alt pressed once
# more.
file_menu_item() {
  for _ in 1 2 3; do
    focus_main
    xdotool key alt
    pause
    xdotool key Down
    for _ in 1 2 3 4; do
      pause
      file_menu_shown || continue
      for _ in $(seq 2 "$1"); do xdotool key Down; done
      pause
      xdotool key Return
      pause
      return 0
    done
    xdotool key Escape Escape
  done
  fail "the File menu did not open"
}
# Types a name into a file dialog's name box, or takes the name it proposes
# when none is given, and confirms it. Wine maps a dialog before its name
# box takes keys, and the box's completer takes a Return of its own: what
# was typed too early is typed again, and Return is pressed until the
# dialog has closed, each time into the dialog itself (the window's log
# would take a stray one as a new line).
answer_file_dialog() {
  local id
  for _ in 1 2 3; do
    wait_for_window "$1"
    pause 1
    if [ -n "${2:-}" ]; then
      xdotool key ctrl+a
      xdotool type --delay 30 "$2"
      pause
    fi
    for _ in 1 2 3; do
      id=$(xdotool search --onlyvisible --name "^$1\$" | head -1) || return 0
      xdotool windowfocus --sync "$id" 2>/dev/null || return 0
      xdotool key Return
      for _ in $(seq 6); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
        pause
      done
    done
  done
  fail "dialog \"$1\" stayed open"
}

exit_window() {
  local status=0
  file_menu_item 4
  timeout 20 tail --pid="$app_pid" -f /dev/null || fail "File > Exit did not end the program"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
}
