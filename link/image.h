#pragma once
// A block of memory as send loads it and receive takes it back.
#include <cstdint>
#include <string>
#include <vector>

namespace tapelink {

struct Image {
  std::uint16_t start = 0;
  std::vector<std::uint8_t> bytes;

  std::uint16_t last() const { return static_cast<std::uint16_t>(start + bytes.size() - 1); }
};

// FILE by the window's type rule: a ".pap" name is read with our reader, to
// its end, before anything goes out; any message it shows refuses the file
// (LinkFailure, with the message, line, column and record). Any other name
// is a binary image loaded from `start`.
Image ReadImageFile(const std::string& path, std::uint16_t start);

// The tape of `image` exactly as to-tape writes it.
std::string TapeOf(const Image& image);

// A tape received from the monitor, checked with our reader; `source` names
// it in the message of a LinkFailure.
Image ImageOfTape(const std::string& tape, const std::string& source);

// The range `from` to `to` (both included) of a dump, which holds whole
// records; a dump that does not start at `from` or stops short is a
// LinkFailure, its message led by `context`.
Image CutDump(const Image& dumped, std::uint16_t from, std::uint16_t to,
              const std::string& context = {});

// "$0200".
std::string AddressText(std::uint16_t address);

}  // namespace tapelink
