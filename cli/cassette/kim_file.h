#pragma once
// MAME's KIM-1 cassette file (.kim): "KIM1", the start address and the byte
// count (each 16 bits, low byte first), the ID, then the bytes. MAME makes
// the tones from it when the file is mounted; it holds one record.
#include <cstdint>
#include <string>
#include <vector>

#include "tape/cassette_record.h"

namespace cassette {

std::vector<std::uint8_t> KimFileOf(const tape::CassetteRecord& record);
// CassetteFailure, naming `name`, for a file that is no .kim or is cut short.
tape::CassetteRecord RecordOfKimFile(const std::vector<std::uint8_t>& file,
                                     const std::string& name);

// True for a name ending in ".kim", in any case.
bool IsKimName(const std::string& path);

}  // namespace cassette
