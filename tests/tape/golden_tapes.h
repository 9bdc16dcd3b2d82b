#pragma once
// The golden tapes both ways: exact bytes written for an image, and what the
// reader leaves for a tape. Shared by the converters' tests and by the
// command line's, so that both programs are held to the same bytes.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tape_fixture.h"

namespace testing_support {

using Lines = std::vector<std::string>;

Bytes Counting(std::size_t size);

struct GoldenCase {
  const char* name;
  Bytes image;
  std::int32_t start;
  std::string tape;
  std::int32_t startaddr_after;
};

inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Each image written from its start address.
const std::vector<GoldenCase>& GoldenTapes();

struct TapeCase {
  const char* name;
  std::string tape;
  std::string binary;
  Lines messages;
  Lines log;
};

inline void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.name; }

// Each tape read from kPapPath, which its messages and log lines name.
const std::vector<TapeCase>& TapeCases();

inline const std::string kExample = ";030200A90060010E\r\n;0000010001";
inline const std::string kExampleBytes = std::string("\xA9\x00\x60", 3);

}  // namespace testing_support
