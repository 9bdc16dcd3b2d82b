#!/usr/bin/env bash
# packaging/debian_mirror.sh on apt source folders laid out as fixtures: the
# first "deb" entry for the suite, in either form, comments and disabled
# entries and other suites passed over, and a clear failure where none is.
# usage: debian_mirror_test.sh SOURCE_DIR
set -euo pipefail
src=$1
. "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case NAME SUITE EXPECTED: EXPECTED is the mirror, or "-" for a failure;
# the fixture is what the lines of standard input write, as
# "=FILE" lines naming each file below the folder, followed by its lines.
case_of() {
  local name=$1 suite=$2 expected=$3 dir=$work/$1 file= line out status=0
  mkdir -p "$dir/sources.list.d"
  while IFS= read -r line; do
    if [[ $line == =* ]]; then file=$dir/${line#=}; : >"$file"; else echo "$line" >>"$file"; fi
  done
  out=$(APT_SOURCES_DIR=$dir "$src/packaging/debian_mirror.sh" "$suite" 2>&1) || status=$?
  if [ "$expected" = - ]; then
    [ "$status" -ne 0 ] && [[ $out == *"no \"deb\" source for $suite"* ]] ||
      fail "$name: expected a failure, got status $status: $out"
  else
    [ "$status" -eq 0 ] && [ "$out" = "$expected" ] || fail "$name: expected $expected, got status $status: $out"
  fi
}

case_of deb822_commented bookworm http://mirror.example/debian <<'X'
=sources.list.d/debian.sources
Types: deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
X
case_of deb822_other_suite bookworm-security http://mirror.example/debian-security <<'X'
=sources.list.d/debian.sources
Types: deb
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
X
case_of deb822_disabled_and_src bookworm http://third.example/debian <<'X'
=sources.list.d/a.sources
Types: deb
URIs: http://first.example/debian
Suites: bookworm
Enabled: no

Types: deb-src
URIs: http://second.example/debian
Suites: bookworm

Types: deb-src deb
URIs: http://third.example/debian
Suites: bookworm
X
case_of one_line_options bookworm http://mirror.example/debian <<'X'
=sources.list
# deb http://commented.example/debian bookworm main
deb-src http://source.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://mirror.example/debian bookworm main
X
case_of one_line_before_deb822 bookworm http://list.example/debian <<'X'
=sources.list.d/debian.sources
Types: deb
URIs: http://deb822.example/debian
Suites: bookworm
=sources.list.d/local.list
deb http://list.example/debian bookworm main
X
case_of suite_is_a_whole_word bookworm - <<'X'
=sources.list
deb http://mirror.example/debian bookworm-backports main
=sources.list.d/b.sources
Types: deb
URIs: http://mirror.example/debian
Suites: bookworm-updates
X
case_of no_sources bookworm - <<'X'
X
echo "debian_mirror.sh: 7 cases ok"
