#!/usr/bin/env bash
# Prints the Debian mirror this machine's apt already uses for a suite
# (default bookworm), so that the clean-system checks fetch from where the
# machine's owner chose and no host name is written into the repository.
# Reads /etc/apt/sources.list and sources.list.d/*.list (one-line form) and
# sources.list.d/*.sources (deb822 form); the first "deb" entry for the suite wins.
#   usage: packaging/debian_mirror.sh [SUITE]
set -euo pipefail
suite=${1:-bookworm}
dir=${APT_SOURCES_DIR:-/etc/apt}

one_line() {  # FILE...: "deb [opts] URI SUITE COMPONENTS..."
  awk -v suite="$suite" '
    { sub(/#.*/, "") }
    $1 != "deb" { next }
    {
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      if ($(i + 1) == suite) { print $i; exit }
    }' "$@"
}

deb822() {  # FILE...: paragraphs of "Field: value" lines
  awk -v suite="$suite" '
    function check() {
      if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uri != "")
        { print uri; found = 1; exit }
      types = suites = uri = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { check(); next }
    tolower($1) == "types:" { $1 = ""; types = $0; sub(/^ +/, "", types) }
    tolower($1) == "suites:" { $1 = ""; suites = $0; sub(/^ +/, "", suites) }
    tolower($1) == "uris:" { uri = $2 }
    tolower($1) == "enabled:" { enabled = tolower($2) }
    END { if (!found) check() }' "$@"
}

mirror=""
shopt -s nullglob
lists=("$dir"/sources.list "$dir"/sources.list.d/*.list)
sources=("$dir"/sources.list.d/*.sources)
for f in "${lists[@]}"; do
  [ -f "$f" ] && [ -z "$mirror" ] && mirror=$(one_line "$f")
done
for f in "${sources[@]}"; do
  [ -z "$mirror" ] && mirror=$(deb822 "$f")
done
[ -n "$mirror" ] || {
  echo "no \"deb\" source for $suite in $dir/sources.list or $dir/sources.list.d/" >&2
  exit 1
}
echo "$mirror"
