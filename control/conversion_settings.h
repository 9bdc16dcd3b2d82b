#pragma once
// The user's choices for the next conversion. A type and its path are always
// set together.
#include <cstdint>
#include <string>

namespace control {

struct ConversionSettings {
  // Load address of the next record written; 0..65535 whenever a command has
  // set it. The binary-to-papertape converter advances it.
  std::int32_t startaddr = 0;
  std::string infiletype;
  std::string infilename;
  std::string outfiletype;
  std::string outfilename;
};

}  // namespace control
