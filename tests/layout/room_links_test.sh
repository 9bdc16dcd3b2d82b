#!/usr/bin/env bash
# Links run downward only: each room includes its own headers and those of
# the rooms below it, never one above. A room is a top-level folder; its
# includes are read from its sources as text.
set -euo pipefail
cd "$(dirname "$0")/../.."

# room: the rooms it may include besides itself
declare -A BELOW=(
  [files]=""
  [formats]="files"
  [cassette]="files formats"
  [tape]="files formats"
  [control]="files formats tape"
  [link]="files formats"
  [ui]="files formats tape control"
  [cli]="files formats cassette tape control link"
)
# Of cli/, only the commands that run the window's converters, and what
# serves them, include tape/.
CLI_ON_TAPE="cli/to_tape_command.cpp cli/to_binary_command.cpp
cli/conversion_run.h cli/replacing_channel.h cli/output_first_window.h"

failures=0
for room in "${!BELOW[@]}"; do
  allowed=" $room ${BELOW[$room]} "
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -n 's/.*#include "\([^"]*\)".*/\1/p' <<<"${hit#*:}")
    [[ $included == */* ]] || continue  # a header beside the file: its own room
    target=${included%%/*}
    [[ -v BELOW[$target] ]] || continue  # a folder inside the room (cli/sound)
    if [[ $allowed != *" $target "* ]]; then
      echo "$file includes $included: $target/ is not below $room/"
      failures=$((failures + 1))
    elif [[ $room == cli && $target == tape && " $(echo $CLI_ON_TAPE) " != *" $file "* ]]; then
      echo "$file includes $included: only the window's converters' commands use tape/"
      failures=$((failures + 1))
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '#include "' "$room" || true)
done

# The libraries each room's CMakeLists.txt builds, and the rooms they are:
# a library links only its own room's and those below it.
declare -A ROOM_OF=(
  [files]=files [formats]=formats [cassette]=cassette [tape]=tape [control]=control
  [qorpaper_ui]=ui [tapelink]=link [qorpaper_cli]=cli [sound_files]=cli
)
for room in "${!BELOW[@]}"; do
  allowed=" $room ${BELOW[$room]} "
  # target_link_libraries(TARGET ...) up to its closing parenthesis, on one line.
  while IFS= read -r line; do
    for library in $line; do
      [[ -v ROOM_OF[$library] ]] || continue  # a system library, or a keyword
      if [[ $allowed != *" ${ROOM_OF[$library]} "* ]]; then
        echo "$room/ links $library: ${ROOM_OF[$library]}/ is not below $room/"
        failures=$((failures + 1))
      fi
    done
  done < <(find "$room" -name CMakeLists.txt -exec cat {} + | tr '\n' ' ' |
           grep -o 'target_link_libraries([^)]*)' | sed 's/^target_link_libraries(//; s/)$//' |
           cut -d' ' -f2- || true)
done

if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) or link(s) against the rooms' order"
  exit 1
fi
echo "every include and every link runs downward"
