#!/usr/bin/env bash
# Writes the seed corpus: the papertape cases the reader must handle, tapes
# made by srec_cat (an independent writer of the format), and start-address
# texts. Run again after changing it; the files are kept in the repo.
set -euo pipefail
cd "$(dirname "$0")/corpus"
mkdir -p tape address
crlf=$'\r\n'

seed() { printf '%s' "$2" > "tape/$1"; }

# Reader cases: good tapes, filler, and each failure.
seed three-bytes ";030200A90060010E${crlf};0000010001"
seed end-only ";0000000000"
seed spread-over-lines ";03 0200${crlf} A9 00 60 ${crlf}010E${crlf};0000010001"
seed lower-case-hex ";030200a90060010e${crlf};0000010001"
seed bad-count ";G10200A90060010E${crlf};0000010001"
seed name-before "prog${crlf};030200A90060010E${crlf};0000010001"
seed upper-name-before "PROG${crlf};030200A90060010E${crlf};0000010001"
seed after-end ";030200A90060010E${crlf};0000010001${crlf}XYZ;;;"
seed address-gap ";010200000003${crlf};010205000008${crlf};0000020002"
seed wrong-record-count ";010200000003${crlf};0000020002"
seed data-checksum ";010200000004${crlf};0000010001"
seed non-hex-data ";010200G00003${crlf};0000010001"
seed no-end-record ";030200A90060010E${crlf}"
seed cut-in-address ";0302"
seed empty ""
seed filler-only $'\t  \r\n\x01\x80\xff az'
{
  printf ';FFFFFF'
  for _ in $(seq 255); do printf 'FF'; done
  printf '00FE\r\n;0000010001'
} > tape/count-255-at-ffff
{
  printf ';18FFF0'
  for _ in $(seq 24); do printf '00'; done
  printf '0207\r\n;0800080000000000000000000010\r\n;0000020002'
} > tape/past-ffff

# Tapes written by srec_cat from images of a few sizes.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for size in 1 24 25 100 1000; do
  awk -v n="$size" 'BEGIN { for (i = 0; i < n; i++) printf "%c", (i * 37 + 11) % 256 }' \
    > "$scratch/image.bin"
  srec_cat "$scratch/image.bin" -binary -offset 0x200 -o "tape/srec-cat-$size" -mos_tech
done

# Start-address texts, accepted and refused.
i=0
for text in '$0200' '' '  $200' 0x200 x200 X200 0X200 '+$200' '$abc' 0200 65535 '$FFFF' \
  '$0000FFFF' -0 '-$FFFFFFFF' '$10000' 65536 2147483647 -1 '$FFFFFFFF' -2147483648 abc '$' \
  0x + - '   ' '200 ' '$ 200' '- 5' --5 1e3 '0$10' 2147483648 '$100000000' $'\t5'; do
  printf '%s' "$text" > "address/text-$((i++))"
done
