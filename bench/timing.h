#pragma once
// The clocks the benchmarks read, and the figure a row of runs gives.
#include <vector>

namespace bench {

double MonotonicSeconds();
// CPU time of this process so far, user and system.
double ProcessCpuSeconds();

// The middle value (the upper one of an even count); `values` not empty.
double Median(std::vector<double> values);

}  // namespace bench
