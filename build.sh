#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, open the window
#   ./build.sh test   install what is missing, build, run every test
# Running either twice is quick: installed packages and built trees are kept.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libjpeg-dev libgtest-dev libgmock-dev googletest libcli11-dev libserialport-dev
  srecord
  clang libclang-rt-14-dev llvm strace
  xvfb xauth xdotool x11-apps
  desktop-file-utils dpkg-dev file
  lintian appstream devscripts man-db
  locales
  groff-base xa65 make 64tass
  libsndfile1-dev sox
)
JOBS=$(nproc)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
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
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --label-exclude fuzz
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --label-regex fuzz
}

run_main_suite() {
  build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  ctest --test-dir build --output-on-failure -j "$JOBS"
}

case "${1:-run}" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec ./build/ui/zadizaze
    ;;
  test)
    install_missing
    run_sanitized_suite
    # Last, so that its summary is the last thing printed.
    run_main_suite
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
