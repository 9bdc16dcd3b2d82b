#pragma once
// One conversion by our converters on real files, with the channel's and
// the kernel's count of read and write calls around it.
#include <cstdint>
#include <string>

namespace bench {

enum class Direction { kToTape, kToBinary };

struct OwnFigures {
  double wall_s = 0;
  double cpu_s = 0;
  std::int64_t channel_reads = 0;
  std::int64_t channel_writes = 0;
  std::int64_t kernel_reads = 0;
  std::int64_t kernel_writes = 0;
  std::string failure;  // the first message shown, if any
};

OwnFigures ConvertAndCount(Direction direction, const std::string& in, const std::string& out);

}  // namespace bench
