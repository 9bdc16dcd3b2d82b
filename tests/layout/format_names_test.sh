#!/usr/bin/env bash
# A command asks the format table what a format can do, never its name: no
# format's name or extension is compared as a string, and no row is looked
# up by a name written in the code, outside the table.
set -euo pipefail
cd "$(dirname "$0")/../.."

names='pap|bin|prg|hex|srec|kim|wav'
word="\"\\.?($names)\""
pattern="(==|!=)[[:space:]]*$word|$word[[:space:]]*(==|!=)|ends_with\\($word\\)|compare\\($word\\)|FormatByName\\(\""
if hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" \
            files formats cassette tape control link cli ui); then
  echo "$hits"
  echo "a format's name compared as a string: ask the format table instead"
  exit 1
fi

# An extension written out is the table's to know: only its rows name one
# (formats/format_table.cpp, and the WAV row in cassette/wav_recording.cpp).
extensions='pap|ptp|mos|bin|rom|img|prg|hex|ihx|ihex|srec|s19|s28|s37|mot|kim|wav'
if hits=$(grep -rniE --include='*.h' --include='*.cpp' "\"\\.($extensions)\"" \
            files formats cassette tape control link cli ui |
          grep -vE '^(formats/format_table\.cpp|cassette/wav_recording\.cpp):[0-9]+: *\.extensions = '); then
  echo "$hits"
  echo "an extension written outside the format table: ask FormatOfPath instead"
  exit 1
fi
echo "no format name compared outside the table"
