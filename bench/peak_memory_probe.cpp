// Loaded with LD_PRELOAD into a program the benchmark runs (ours or
// srec_cat alike): when the program exits, appends its peak resident memory
// (VmHWM, KiB) to the file named by QOR_PEAK_FILE. Measured inside the
// program, so the benchmark's own memory, which a spawned child's rusage
// carries over, does not count.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

__attribute__((destructor)) void WritePeak() {
  const char* path = std::getenv("QOR_PEAK_FILE");
  if (path == nullptr) return;
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  if (std::FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "%ld\n", kib);
    std::fclose(out);
  }
}

}  // namespace
