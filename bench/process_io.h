#pragma once
// What the kernel has counted for this process.
#include <cstdint>

namespace bench {

// Read and write system calls (/proc/self/io: syscr, syscw).
struct SystemCalls {
  std::int64_t reads = 0;
  std::int64_t writes = 0;
};

SystemCalls CountedSystemCalls();

// Peak resident memory of this program since it was started (VmHWM). Unlike
// getrusage, it does not carry over what the process held before its exec.
long PeakResidentKib();

}  // namespace bench
