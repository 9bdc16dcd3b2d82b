#!/usr/bin/env bash
# The installer as Windows users run it, silently, under Wine, in a prefix of
# its own: per user over a user's PATH of 2,000 characters, for all users
# over a system PATH as long, per user into a folder named on the command
# line (twice, and beside an installation for all users), and per user
# without the PATH. Each time: the zip's files in place, the Start menu
# entries and what they start, qorpaper.exe found (or not) by a new cmd,
# the window started from the installed folder (on an X server of its own),
# and after the silent uninstall the PATH whole again and nothing left but
# the user's own file: every file of the drive and every registry value as
# before.
#   usage: installer_test.sh INSTALLER ZIP WORK SOURCE_DIR
set -Eeuo pipefail
installer=$1 zip=$2 work=$3 src=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND: status $?" >&2' ERR
[ -f "$installer" ] || fail "no installer at $installer (./build.sh windows makes it beside the zip)"

export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="" LC_ALL=C.UTF-8
# shellcheck source=tests/windows/wine_window.sh
. "$src/tests/windows/wine_window.sh"
# The prefix's server goes with the test, holding none of its output, and
# one left by a run before goes before its prefix does.
trap 'stop_window_display; wineserver -k 2>/dev/null || true' EXIT
[ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null || true; }
rm -rf "$work" && mkdir -p "$work"
unzip -q "$zip" -d "$work/zip"
shipped=$work/zip/$(basename "$zip" .zip)
"$src/tests/windows/wine_prefix.sh" "$WINEPREFIX"
# The window's X server, kept aside: the rest runs without a display, as
# a silent installation does.
start_window_display "$work"
window_display=$DISPLAY
export DISPLAY=""
wine=$(command -v wine64 || command -v wine)
win() { "$wine" "$@" </dev/null; }
unix_path() { realpath "$(win winepath -u "$1" | tr -d '\r')"; }
# The uninstaller goes on in a copy of itself after the one started has
# exited: every program of the prefix is waited for.
settle() { wineserver -w; }

user_env='HKCU\Environment'
system_env='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
uninstallers='Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key=$uninstallers\\qorpaper
reg_value() {  # KEY NAME: "TYPE DATA", nothing when the value is absent
  { win reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^    $2    \(REG_[A-Z_]*\)    /\1 /p"
}
# reg writes to a pipe in the OEM code page, and cmd reads a batch file in
# it; a shortcut's target is in the ANSI code page.
code_pages='HKLM\System\CurrentControlSet\Control\Nls\CodePage'
oem_code_page=$(reg_value "$code_pages" OEMCP | sed 's/^REG_SZ //')
ansi_code_page=$(reg_value "$code_pages" ACP | sed 's/^REG_SZ //')
reg_text() { reg_value "$@" | iconv -f "CP$oem_code_page" -t UTF-8; }
shortcut() { "$src/tests/windows/shortcut.sh" "$1" "$ansi_code_page"; }
# A PATH of exactly 2,000 characters, from BEGIN on, with a variable that
# must stay unexpanded.
long_path() {  # BEGIN
  local path="$1;%SystemRoot%\\Sammlung" n=0
  while [ ${#path} -lt 1960 ]; do
    path+=$(printf ';C:\\Werkzeuge\\Sammlung\\Teil-%04d' $n)
    n=$((n + 1))
  done
  path+=";C:\\$(printf '%*s' $((2000 - ${#path} - 4)) '' | tr ' ' x)"
  [ ${#path} -eq 2000 ] || fail "the long PATH has ${#path} characters"
  echo "$path"
}

drive_c=$WINEPREFIX/drive_c
# What the prefix holds: every file but the users' Temp (where the
# uninstaller's copy waits for Windows' next start, as on Windows), and
# every value under HKCU, HKLM\Software and the system's environment but
# the fonts, which Wine registers anew whenever the machine gains one.
snapshot() {  # FILE
  {
    (cd "$drive_c" && find . -path './users/*/Temp' -prune -o -print | LC_ALL=C sort)
    for key in HKEY_CURRENT_USER 'HKEY_LOCAL_MACHINE\Software' "${system_env/HKLM/HKEY_LOCAL_MACHINE}"; do
      win regedit /E "$(win winepath -w "$work/export.reg" | tr -d '\r')" "$key"
      iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' |
        awk '/^\[/ { fonts = $0 ~ /\\Fonts(\\|\])/ } !fonts'
    done
  } >"$1"
}

profile=$(unix_path "$(win cmd /c 'echo %USERPROFILE%' | tr -d '\r')")
version=$(basename "$installer" | sed 's/^qorpaper-\(.*\)-setup\.exe$/\1/')

# The zip's folder in FOLDER (a Windows name), its uninstaller beside it,
# and the Start menu's entries in MENU: the window's where the zip has it.
installed_as_shipped() {  # FOLDER MENU
  local folder menu=$2 entries="Command prompt with qorpaper.lnk"
  folder=$(unix_path "$1")
  [ -f "$folder/uninstall.exe" ] || fail "no uninstaller in $1"
  diff -r --exclude=uninstall.exe "$shipped" "$folder" || fail "$1 is not the zip's folder"
  if [ -f "$shipped/zadizaze.exe" ]; then
    entries=$(printf '%s\nQOR Papertape Conversion.lnk' "$entries")
    [ "$(shortcut "$menu/QOR Papertape Conversion.lnk" | head -n 2)" = "$(printf '%s\n%s' "$1\zadizaze.exe" "$1")" ] ||
      fail "the window's entry: $(shortcut "$menu/QOR Papertape Conversion.lnk")"
  fi
  [ "$(ls "$menu")" = "$entries" ] || fail "the Start menu holds: $(ls "$menu")"
  prompt_entry_works "$1" "$menu/Command prompt with qorpaper.lnk"
}

# The prompt's entry starts cmd.exe in FOLDER with a /k command; that
# command, as cmd /k runs it (its outer quotes off), then `cd`: qorpaper
# runs by its name there, whatever the PATH, and the prompt is in the
# user's profile.
prompt_entry_works() {  # FOLDER LINK
  local fields command said
  fields=$(shortcut "$2")
  [ "$(echo "$fields" | head -n 2)" = "$(printf 'C:\\windows\\system32\\cmd.exe\n%s' "$1")" ] ||
    fail "the prompt's entry: $fields"
  command=$(echo "$fields" | sed -n '3s/^\/k "\(.*\)"$/\1/p')
  [ -n "$command" ] || fail "the prompt's entry gives cmd no /k command: $fields"
  printf '@echo off\r\n%s\r\ncd\r\n' "$command" | iconv -f UTF-8 -t "CP$oem_code_page" >"$work/prompt.bat"
  said=$(win cmd /c "$(win winepath -w "$work/prompt.bat" | tr -d '\r')" | tr -d '\r')
  [ "$said" = "$(printf 'qorpaper %s\n%s' "$version" "$(win cmd /c 'echo %USERPROFILE%' | tr -d '\r')")" ] ||
    fail "the prompt's entry said: $said"
}

# The window as its Start menu entry starts it, from FOLDER: its caption
# shown, still up two seconds on, and File > Exit ending it with status 0.
window_starts_in() {  # FOLDER (a Windows name)
  DISPLAY=$window_display
  start_window "$(unix_path "$1")" "$work/window.log"
  window_picture "$work/installed-window.png"
  exit_window
  DISPLAY=""
}

found_by_new_cmd() { win cmd /c 'qorpaper --version' 2>/dev/null | tr -d '\r' | grep -qx "qorpaper $version"; }

uninstall_silently() {  # ROOT (HKCU or HKLM): as Apps & features does, by QuietUninstallString
  local quiet exe
  quiet=$(reg_text "$1\\$uninstall_key" QuietUninstallString)
  quiet=${quiet#REG_SZ }
  exe=$(echo "$quiet" | sed -n 's/^"\([^"]*\)".*/\1/p')
  [ -n "$exe" ] || fail "no QuietUninstallString: $quiet"
  # shellcheck disable=SC2086 # the switches after the quoted program
  win "$exe" ${quiet#\""$exe"\"} || fail "the uninstaller failed"
  settle
}

nothing_left_but() {  # BEFORE FOLDER USERS_FILES: FOLDER and what is in it aside
  snapshot "$work/after.txt"
  local kept=.${2#"$drive_c"}
  aside() { awk -v kept="$kept" '$0 != kept && index($0, kept "/") != 1' "$1"; }
  diff <(aside "$1") <(aside "$work/after.txt") >&2 || fail "the uninstall left the prefix changed"
  local left=""
  [ -d "$2" ] && left=$(ls -A "$2")
  [ "$left" = "$3" ] || fail "$2 holds: $left"
}

# Wine 8 takes at most about 1,024 characters of each registry variable
# into a new process's environment (Windows takes them whole), so a new cmd
# is asked only where the PATH is short; the long ones are read whole from
# the registry.
# Windows' own folder for per-user programs and the key of their
# uninstallers, which every per-user installation shares and none removes,
# are there as on a Windows where one was installed before.
local_app_data=$(win cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
mkdir -p "$(unix_path "$local_app_data")/Programs"
win reg add "HKCU\\$uninstallers" /f >/dev/null
user_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/qorpaper
all_users_menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/qorpaper
per_user_folder=$local_app_data\\Programs\\qorpaper
all_users_folder='C:\Program Files\qorpaper'

echo "per user, with the PATH, over a PATH of 2,000 characters"
user_path=$(long_path 'C:\Werkzeuge')
win reg add "$user_env" /v Path /t REG_EXPAND_SZ /d "$user_path" /f >/dev/null
snapshot "$work/before.txt"
win "$installer" /S /CurrentUser || fail "the per-user installation failed"
installed_as_shipped "$per_user_folder" "$user_menu"
window_starts_in "$per_user_folder"
[ "$(reg_text "HKCU\\$uninstall_key" InstallLocation)" = "REG_SZ $per_user_folder" ] ||
  fail "InstallLocation is $(reg_text "HKCU\\$uninstall_key" InstallLocation)"
[ "$(reg_text "$user_env" Path)" = "REG_EXPAND_SZ $user_path;$per_user_folder" ] ||
  fail "the user's PATH is now $(reg_text "$user_env" Path)"
folder=$(unix_path "$per_user_folder")
printf 'mine\n' >"$folder/my tape.pap"
uninstall_silently HKCU
[ "$(reg_text "$user_env" Path)" = "REG_EXPAND_SZ $user_path" ] ||
  fail "the user's PATH is not as it was: $(reg_text "$user_env" Path)"
nothing_left_but "$work/before.txt" "$folder" "my tape.pap"
[ "$(cat "$folder/my tape.pap")" = mine ] || fail "the user's file was changed"
rm -r "$folder"

echo "for all users, with the PATH, over a system PATH of 2,000 characters"
wine_path=$(reg_text "$system_env" Path | sed 's/^REG_EXPAND_SZ //')
system_path=$(long_path "$wine_path")
win reg add "$system_env" /v Path /t REG_EXPAND_SZ /d "$system_path" /f >/dev/null
snapshot "$work/before.txt"
win "$installer" /S /AllUsers || fail "the installation for all users failed"
installed_as_shipped "$all_users_folder" "$all_users_menu"
[ "$(reg_text "$system_env" Path)" = "REG_EXPAND_SZ $system_path;$all_users_folder" ] ||
  fail "the system's PATH is now $(reg_text "$system_env" Path)"
[ "$(reg_text "$user_env" Path)" = "REG_EXPAND_SZ $user_path" ] || fail "the user's PATH was changed"
uninstall_silently HKLM
[ "$(reg_text "$system_env" Path)" = "REG_EXPAND_SZ $system_path" ] ||
  fail "the system's PATH is not as it was: $(reg_text "$system_env" Path)"
nothing_left_but "$work/before.txt" "$(unix_path "$all_users_folder")" ""

echo "per user and for all users at once, each with the PATH, found by a new cmd"
win reg add "$system_env" /v Path /t REG_EXPAND_SZ /d "$wine_path" /f >/dev/null
win reg add "$user_env" /v Path /t REG_EXPAND_SZ /d 'C:\Werkzeuge' /f >/dev/null
! found_by_new_cmd || fail "a new cmd finds qorpaper before it is installed"
snapshot "$work/before.txt"
# Twice, the second over the first, into a folder named on the command
# line (without a blank: Wine would quote the argument, and NSIS takes /D=
# only bare).
named_folder='C:\users\Programme-für-KIM\qorpaper'
for _ in first second; do
  win "$installer" /S /CurrentUser "/D=$named_folder" ||
    fail "the per-user installation into a folder of its own failed"
done
installed_as_shipped "$named_folder" "$user_menu"
[ "$(reg_text "$user_env" Path)" = "REG_EXPAND_SZ C:\Werkzeuge;$named_folder" ] ||
  fail "the user's PATH is now $(reg_text "$user_env" Path)"
found_by_new_cmd || fail "a new cmd does not find qorpaper installed per user"
win "$installer" /S /AllUsers || fail "the installation for all users failed"
# Started by hand, without /CurrentUser: its own folder says which of the
# two it uninstalls, and the one for all users stays as it was.
folder=$(unix_path "$named_folder")
win "$folder/uninstall.exe" /S || fail "the per-user uninstaller failed"
settle
[ ! -e "$folder" ] || fail "the per-user uninstaller left $named_folder"
installed_as_shipped "$all_users_folder" "$all_users_menu"
[ "$(reg_text "$system_env" Path)" = "REG_EXPAND_SZ $wine_path;$all_users_folder" ] ||
  fail "the per-user uninstall changed the system's PATH: $(reg_text "$system_env" Path)"
found_by_new_cmd || fail "a new cmd does not find qorpaper installed for all users"
uninstall_silently HKLM
! found_by_new_cmd || fail "a new cmd still finds qorpaper uninstalled"
nothing_left_but "$work/before.txt" "$(dirname "$folder")" ""

echo "per user, without the PATH"
snapshot "$work/before.txt"
win "$installer" /S /CurrentUser /NoPath || fail "the installation without the PATH failed"
# Its own prompt finds it all the same.
installed_as_shipped "$per_user_folder" "$user_menu"
[ "$(reg_text "$user_env" Path)" = "REG_EXPAND_SZ C:\Werkzeuge" ] || fail "/NoPath changed the PATH"
! found_by_new_cmd || fail "a new cmd finds qorpaper without the PATH entry"
uninstall_silently HKCU
nothing_left_but "$work/before.txt" "$(unix_path "$per_user_folder")" ""
echo "installer: $(basename "$installer") installs and uninstalls, per user and for all users"
