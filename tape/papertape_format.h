#pragma once
// The MOS Technology papertape record layout.
//
//   data record: ";" NN AAAA DD..DD SSSS CR LF   (NN = 1..24 as we write it)
//   end record:  ";" 00 CCCC SSSS                (no line end after it)
//
// Data checksum: plain sum of N, address high, address low and every data
// byte, modulo 65536 -- no complement, no carry folding. At most
// 24 + 255 + 255 + 24*255 = 6654 for a record we write.
// End checksum: record count % 256 + record count / 256.
#include <cstdint>

namespace tape {

inline constexpr char kRecordMark = ';';
inline constexpr int kMaxWrittenRecordLength = 24;

// Taken from the full count, before the four digits cut it to 16 bits: an
// image of more than 65535 records still gets the sum of the full count.
constexpr std::int64_t EndRecordChecksum(std::int64_t record_count) {
  return record_count % 256 + record_count / 256;
}

}  // namespace tape
