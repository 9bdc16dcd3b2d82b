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
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hex_digits.h"

namespace formats {

inline constexpr char kRecordMark = ';';
inline constexpr int kMaxWrittenRecordLength = 24;

// Where a record's hex fields lie, counted from its record mark; what reads
// a tape text in place (progress, the dump's end) finds them here.
struct PapertapeField {
  std::size_t at;
  std::size_t digits;
};
inline constexpr PapertapeField kCountField{1, 2};
inline constexpr PapertapeField kAddressField{3, 4};
// The end record: its mark and zero count, then the record count where a
// data record has its address, and its checksum.
inline constexpr std::string_view kEndRecordLeader = ";00";
inline constexpr PapertapeField kEndCountField = kAddressField;
inline constexpr PapertapeField kEndChecksumField{7, 4};
inline constexpr std::size_t kEndRecordLength = kEndChecksumField.at + kEndChecksumField.digits;

// Taken from the full count, before the four digits cut it to 16 bits: an
// image of more than 65535 records still gets the sum of the full count.
constexpr std::int64_t EndRecordChecksum(std::int64_t record_count) {
  return record_count % 256 + record_count / 256;
}

// ";", "0"-"9" and "A"-"Z"; every other byte is filler and skipped silently.
// Inline: asked of every byte of a tape.
inline bool IsSignificantChar(std::uint8_t c) {
  return c == kRecordMark || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// A papertape hex digit's value: "0"-"9", "A"-"F" (lower case is filler);
// -1 for any other byte.
inline int PapertapeHexDigit(std::uint8_t c) { return IsHexChar(c) ? HexCharValue(c) : -1; }

}  // namespace formats
