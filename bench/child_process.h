#pragma once
// Runs a program to its end and keeps what the kernel says it cost.
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  int status = -1;        // exit status, -1 when it did not exit normally
  double wall_s = 0;      // from just before the spawn to the end
  double cpu_s = 0;       // user and system time
  std::string output;     // what it printed on stdout
};

// stderr goes to /dev/null unless `keep_stderr`.
ChildRun RunChild(const std::vector<std::string>& argv, bool keep_stderr = false);

}  // namespace bench
