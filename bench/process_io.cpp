#include "process_io.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace bench {

SystemCalls CountedSystemCalls() {
  std::ifstream io("/proc/self/io");
  if (!io) throw std::runtime_error("cannot read /proc/self/io");
  SystemCalls calls;
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") calls.reads = value;
    if (key == "syscw:") calls.writes = value;
  }
  return calls;
}

long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

}  // namespace bench
