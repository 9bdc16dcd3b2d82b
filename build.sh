#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run      install what the window and the command line need,
#                       build those two into build/ (no tests, fuzz targets,
#                       benchmarks or package files), open the window
#   ./build.sh test     install everything, tools of the tests and the
#                       Windows build included; build and run the sanitized
#                       suite and the fuzz targets (build-asan/), the Windows
#                       build (build-windows/, dist/), then the whole suite
#                       in build/, Wine's tests among them where Wine starts
#   ./build.sh windows  install the Windows build's tools, cross-build
#                       qorpaper.exe, the window zadizaze.exe their zip and
#                       the installer in dist/; Qt for Windows is built from Debian's
#                       source once per machine (about 41 CPU-minutes) and
#                       kept in /var/cache/qorpaper
#                       (packaging/windows/build-qt.sh)
# Running any twice is quick: installed packages and built trees are kept.
# `run` and `test` share build/: the programs are build/ui/zadizaze and
# build/cli/qorpaper after either, and each sets the tests on or off.
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the window and the command line need; cc65
# assembles send --fast's receiver on the build machine, for the Windows
# build too.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libjpeg-dev libcli11-dev libserialport-dev libsndfile1-dev
  cc65
)
# The tests' tools, the sanitizers and fuzzing, the package's checks;
# `test` installs WINDOWS_PACKAGES too.
TEST_PACKAGES=(
  ccache
  libgtest-dev libgmock-dev googletest
  srecord
  clang libclang-rt-14-dev llvm strace
  xvfb xauth xdotool x11-apps
  desktop-file-utils file
  lintian appstream devscripts man-db
  locales
  groff-base xa65 64tass
  sox
)
# For the Windows build and its tests: the cross compilers, Wine and its
# own fonts (Tahoma, the window's), the zip's tools, NSIS for the installer;
# apt-get source (dpkg-dev) and make build its libraries; Qt's host tools
# (moc, rcc, uic) and the versions of Qt, libjpeg-turbo and GoogleTest that
# are built for Windows come from the machine's own qt6-base-dev-tools,
# libjpeg-dev and googletest; icotool makes the
# window's icon (and wrestool finds it in the exe); the window's test under
# Wine runs on Xvfb, driven by xdotool, and keeps a picture (xwd, netpbm).
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 fonts-wine mandoc zip unzip nsis
  dpkg-dev make
  qt6-base-dev-tools googletest icoutils
  xvfb xauth xdotool x11-apps x11-utils netpbm
)
JOBS=$(nproc)

install_missing() {  # [PACKAGE...] beyond PACKAGES
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Another apt or dpkg run on the machine is waited for, not failed on.
  local wait_lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${wait_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# The compiler's results are kept for the whole machine beside Qt for
# Windows (packaging/windows/qt-cache.sh), so that a clone builds what an
# earlier clone of the same sources built from the cache: paths are taken
# relative to the clone (CCACHE_BASEDIR), so clones in other folders share
# it. QOR_CCACHE=0 builds without it.
use_compiler_cache() {
  [ "${QOR_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null || return 0
  local root=$PWD cache
  # shellcheck source=packaging/windows/qt-cache.sh
  cache=$(. packaging/windows/qt-cache.sh && qt_cache_root) || return 0
  export CCACHE_DIR=${CCACHE_DIR:-$cache/ccache} CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "${LAUNCHER[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

run_sanitized_suite() {
  # The whole suite once more under AddressSanitizer and UBSan, then each fuzz
  # target for a bounded time (QOR_FUZZ_SECONDS, 45 unless set); clang builds
  # both. Every finding aborts its test, so none can pass over one.
  build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DQOR_FUZZ_SECONDS="${QOR_FUZZ_SECONDS:-45}"
  # Without a symbolizer a report names no function, so no suppression in
  # tests/support/lsan.supp can match it; clang only recommends one.
  ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer) || {
    echo "llvm-symbolizer is missing (package llvm)" >&2
    exit 1
  }
  export ASAN_SYMBOLIZER_PATH
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The paced loads through the emulated ROM wait on the real clock, the
  # same under the sanitizers as without: they run once, in the main suite.
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --label-exclude 'fuzz|paced'
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --label-regex fuzz
}

VERSION=$(sed -n 's/^project(qorpaper VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_PREFIX=$PWD/build-windows-deps/prefix
WINDOWS_EXE=$PWD/build-windows/cli/qorpaper.exe
WINDOWS_WINDOW=$PWD/build-windows/ui/zadizaze.exe
WINDOWS_ZIP=$PWD/dist/qorpaper-$VERSION-windows-x86_64.zip

build_windows() {
  # The libraries from Debian's source packages first, Qt from the
  # machine's cache (built into it if missing), then qorpaper.exe and
  # zadizaze.exe on them.
  # ld and strip write SOURCE_DATE_EPOCH into each PE header and export
  # table in place of the time of the build, and the zip takes it for every
  # file's time: the last commit's time, so that the same commit gives the
  # same zip (packaging/windows/check-reproducible-zip.sh).
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
  export SOURCE_DATE_EPOCH
  packaging/windows/build-libraries.sh build-windows-deps/work "$WINDOWS_PREFIX"
  local qt_prefix
  qt_prefix=$(packaging/windows/build-qt.sh)
  # CMake keeps where it found Qt: a build on another Qt (a new key) starts
  # afresh.
  if [ "$(cat build-windows/qt-prefix.txt 2>/dev/null)" != "$qt_prefix" ]; then
    rm -rf build-windows && mkdir -p build-windows && echo "$qt_prefix" >build-windows/qt-prefix.txt
  fi
  build build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DQOR_WINDOWS_PREFIX="$WINDOWS_PREFIX" -DQOR_WINDOWS_QT_PREFIX="$qt_prefix" \
    -DQOR_BUILD_UI=ON -DQOR_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
  pack_windows dist
}

pack_windows() {  # pack_windows DIST: the zip and the installer of build-windows
  packaging/windows/make-zip.sh "$WINDOWS_EXE" "$WINDOWS_PREFIX" "$VERSION" "$1" \
    "$(cat build-windows/sndfile-dll.txt)" "$WINDOWS_WINDOW" "$(cat build-windows/qt-prefix.txt)"
  # The installer holds what the zip holds, with the same times.
  packaging/windows/make-installer.sh "$1/$(basename "$WINDOWS_ZIP")" "$VERSION" "$1"
}

make_windows_zip_again() {
  # What could stamp the time of its build into the Windows release is made
  # once more, a second later: both programs linked again, every file
  # stripped again, the zip and the installer packed again. The same bytes,
  # or the release is not reproducible. From clean clones, the libraries and
  # Qt built too: packaging/windows/check-reproducible-zip.sh.
  local again=build-windows/again installer=dist/qorpaper-$VERSION-setup.exe
  rm -rf "$again"
  sleep 1
  rm -f "$WINDOWS_EXE" "$WINDOWS_WINDOW"
  cmake --build build-windows -j "$JOBS"
  pack_windows "$again"
  local file
  for file in "$WINDOWS_ZIP" "$installer"; do
    if ! cmp "$file" "$again/$(basename "$file")"; then
      echo "$(basename "$file") made twice from the same build differs" >&2
      exit 1
    fi
  done
  rm -rf "$again"
  echo "$(basename "$WINDOWS_ZIP") and $(basename "$installer") made twice: the same bytes"
}

wine_starts() {
  # CI must run the Windows tests; elsewhere a machine where Wine cannot
  # start skips them and says so.
  local why
  if why=$(tests/windows/wine_prefix.sh build-windows/wine-probe 2>&1); then return 0; fi
  if [ -n "${CI:-}" ]; then
    echo "Wine cannot start, and CI must run the Windows tests: $why" >&2
    exit 1
  fi
  echo "Wine cannot start here ($why): the Windows tests are skipped" >&2
  return 1
}

run_main_suite() {
  local windows=(-DQOR_WINDOWS_EXE= -DQOR_WINDOWS_ZIP= -DQOR_WINDOWS_QT_PREFIX=)
  if wine_starts; then
    windows=(-DQOR_WINDOWS_EXE="$WINDOWS_EXE" -DQOR_WINDOWS_ZIP="$WINDOWS_ZIP")
    # The window's own tests built for Windows, on the Qt for Windows in
    # the machine's cache (packaging/windows/qt-prefix.sh), which CI must
    # have.
    local qt_prefix
    if [ -x packaging/windows/qt-prefix.sh ]; then
      if qt_prefix=$(packaging/windows/qt-prefix.sh); then
        windows+=(-DQOR_WINDOWS_QT_PREFIX="$qt_prefix")
      elif [ -n "${CI:-}" ]; then
        echo "Qt for Windows is not in the cache ($qt_prefix), and CI must run the window's Windows tests" >&2
        exit 1
      else
        echo "Qt for Windows is not in the cache ($qt_prefix): the window's Windows tests are skipped" >&2
      fi
    fi
  fi
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_BUILD_TESTS=ON -DQOR_BUILD_PACKAGE=ON \
    "${windows[@]}"
  ctest --test-dir build --output-on-failure -j "$JOBS"
}

case "${1:-run}" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_BUILD_TESTS=OFF -DQOR_BUILD_PACKAGE=OFF
    exec ./build/ui/zadizaze
    ;;
  test)
    install_missing "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    use_compiler_cache
    run_sanitized_suite
    build_windows
    make_windows_zip_again
    # Last, so that its summary is the last thing printed.
    run_main_suite
    ;;
  windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    build_windows
    ;;
  *)
    echo "usage: $0 run|test|windows" >&2
    exit 2
    ;;
esac
