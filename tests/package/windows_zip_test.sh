#!/usr/bin/env bash
# The Windows release zip as a user gets it: unpacked into a folder of its
# own, with nothing else on the DLL search path, its qorpaper.exe runs under
# Wine and finds both of its LGPL libraries beside it; the window is there
# with Qt's DLLs and plugins (windows.window_real runs it as the
# installer, which holds the same files, puts it).
#   usage: windows_zip_test.sh ZIP WORK SOURCE_DIR
set -euo pipefail
zip=$1 work=$2 src=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work/unpacked" && mkdir -p "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
top=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
[ "$(basename "$top")" = "$(basename "$zip" .zip)" ] || fail "the zip's folder is $(basename "$top")"

for f in qorpaper.exe libserialport-0.dll libsndfile.dll qorpaper.html README.txt LICENSE.txt \
  licenses/libserialport/COPYING licenses/libsndfile/COPYING licenses/CLI11/copyright \
  licenses/gcc-runtime.txt licenses/mingw-w64-runtime.txt licenses/libserialport/GPL-3.txt \
  SOURCES.txt \
  zadizaze.exe zadizaze.hlp Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libjpeg-62.dll \
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  licenses/qt6-base/LGPL-3.0-only.txt licenses/qt6-base/GPL-3.0-only.txt licenses/qt6-base/copyright \
  licenses/libjpeg-turbo/LICENSE.md; do
  [ -s "$top/$f" ] || fail "$f is missing from the zip"
done
# What only the tests need stays out of what ships.
for f in platforms/qoffscreen.dll Qt6Test.dll; do
  [ ! -e "$top/$f" ] || fail "$f is in the zip"
done
# A Windows machine has no /usr/share/common-licenses: every text that a
# copyright file names is in the zip.
if grep -rl /usr/share/common-licenses "$top/licenses"; then fail "a licence names a Linux path"; fi
for text in $(grep -rho 'licenses/common-licenses/[^ ,;)]*\.txt' "$top/licenses" | sort -u); do
  [ -s "$top/$text" ] || fail "$text is named but missing"
done
# SOURCES.txt names each LGPL library's files by hash, and each is beside the zip.
for library in libserialport libsndfile qt6-base libjpeg-turbo; do
  grep -q "^$library " "$top/SOURCES.txt" || fail "SOURCES.txt does not name $library"
done
# How Qt was configured is beside its source.
configure=$(grep -o 'qt6-base_[^ ]*_configure.txt' "$top/SOURCES.txt" | head -1)
[ -n "$configure" ] || fail "SOURCES.txt names no configure line of Qt"
grep -q -- '-DFEATURE_widgets=ON' "$(dirname "$zip")/$configure" || fail "$configure is not Qt's configure line"
grep -o 'sha256 [0-9a-f]\{64\}  [^ ]*' "$top/SOURCES.txt" | tr -d '\r' | while read -r _ hash file; do
  [ -f "$(dirname "$zip")/$file" ] || fail "$file is not beside the zip"
  [ "$(sha256sum "$(dirname "$zip")/$file" | cut -d' ' -f1)" = "$hash" ] || fail "$file has another hash"
done
# qorpaper.exe has the C++ runtime linked in, and runs without the DLLs
# that the window and Qt share.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
if grep -qiE '^(lib(stdc\+\+|gcc_s|winpthread)|Qt6)' <<<"$(imports "$top/qorpaper.exe")"; then
  fail "qorpaper.exe imports a runtime or Qt DLL"
fi
# The window opens no console beside it, and carries its icon.
# (Read whole before grep looks: a grep -q that stops early would leave
# objdump writing into a closed pipe, which pipefail takes for a failure.)
headers=$(x86_64-w64-mingw32-objdump -p "$top/zadizaze.exe")
grep -q '^Subsystem.*Windows GUI' <<<"$headers" || fail "zadizaze.exe is not a Windows GUI program"
[ -n "$(wrestool -l --type=14 "$top/zadizaze.exe")" ] || fail "zadizaze.exe has no icon"
grep -q $'\r$' "$top/README.txt" || fail "README.txt has no CR LF line ends"
grep -q '<title>QORPAPER(1)</title>' "$top/qorpaper.html" || fail "qorpaper.html is not the manual"

"$src/tests/windows/wine_prefix.sh" "$work/wine"
export QORPAPER_EXE="$top/qorpaper.exe" WINEPREFIX="$work/wine" WINEPATH=
run() { "$src/tests/windows/qorpaper-wine" "$@"; }

cd "$top"
version=$(run --version | tr -d '\r')
[[ "$version" == *"$QOR_VERSION"* ]] || fail "--version says '$version'"
# A cassette round trip loads libsndfile.dll; the port listing loads libserialport-0.dll.
printf '\xa9\x01\x8d\x00\x02\x00' >"$work/prog.bin"
run to-audio -s '$0200' "Z:$work/prog.bin" "Z:$work/prog.wav"
run from-audio "Z:$work/prog.wav" "Z:$work/back.bin"
cmp "$work/prog.bin" "$work/back.bin" || fail "the cassette round trip changed the bytes"
run ports >"$work/ports.txt" || [ $? -eq 1 ] || fail "ports did not run"
echo "windows zip: $(basename "$zip") unpacks and runs"
