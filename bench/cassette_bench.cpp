// The cassette commands against sox, whole processes on one core: decoding
// a 10-minute 44.1 kHz recording (qorpaper check) and encoding one
// (qorpaper to-audio), each beside `sox IN -n stat` reading the same
// recording in the same run; then the peak memory of decoding 1 and 10
// minutes from a file and 10 minutes through a pipe. Not a test: it only
// measures.
//
//   cassette_bench [RUNS]      RUNS pairs a row (5 unless given)
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/random_bytes.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "timing.h"

namespace bench {

namespace {

using Command = std::vector<std::string>;

// Bytes that make a standard-speed record of about `minutes`: 134 bits,
// 16.8 characters, a second, two characters a byte.
std::size_t BytesFor(double minutes) {
  const double characters = minutes * 60 / (8 * 7.452e-3);
  return static_cast<std::size_t>((characters - 116) / 2);
}

double Wall(const Command& command) {
  const ChildRun run = RunChild(command);
  if (run.status != 0) {
    std::fprintf(stderr, "failed: %s %s\n", command.front().c_str(), command.at(1).c_str());
    std::exit(1);
  }
  return run.wall_s;
}

// Turn about, so that neither program always runs on the warmer cache.
void PrintRow(const char* label, const Command& ours, const Command& sox, int runs, double goal) {
  std::vector<double> our_times, sox_times;
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0) our_times.push_back(Wall(ours));
    sox_times.push_back(Wall(sox));
    if (i % 2 == 1) our_times.push_back(Wall(ours));
  }
  const double ratio = Median(our_times) / Median(sox_times);
  std::printf("| %s | %.0f | %.0f | %.2f | at most %.0f: %s |\n", label, Median(our_times) * 1000,
              Median(sox_times) * 1000, ratio, goal, ratio <= goal ? "met" : "missed");
  std::fflush(stdout);
}

// The largest peak resident memory (VmHWM) of the processes of `command`,
// as the preloaded probe reports each at its exit.
long PeakKib(const Command& command, const std::string& scratch) {
  std::filesystem::remove(scratch);
  const testing_support::ScopedEnv env(
      {{"QOR_PEAK_FILE", scratch}, {"LD_PRELOAD", QOR_PEAK_PROBE}});
  if (RunChild(command).status != 0) return -1;
  long most = -1, kib = 0;
  for (std::ifstream in(scratch); in >> kib;) most = std::max(most, kib);
  return most;
}

void OnOneCore() {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) std::perror("sched_setaffinity");
}

int Run(int runs) {
  OnOneCore();
  const testing_support::TempDir dir;
  const auto at = [&](const std::string& name) { return dir.Path(name); };
  const std::string q = QORPAPER_PROGRAM;
  for (const auto& [name, minutes] : {std::pair{"1min", 1.0}, std::pair{"10min", 10.0}}) {
    const auto bytes = testing_support::RandomBytes(BytesFor(minutes), 17);
    std::ofstream(at(std::string(name) + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Wall({q, "to-audio", at(std::string(name) + ".bin"), at(std::string(name) + ".wav")});
  }
  const std::string recording = at("10min.wav");
  std::printf(
      "10-minute recording, 44.1 kHz 16-bit mono, %.1f MB; all on CPU 0; median of %d runs\n\n",
      static_cast<double>(std::filesystem::file_size(recording)) / 1e6, runs);
  std::printf("| row | qorpaper ms | sox -n stat ms | ratio | goal |\n|---|---|---|---|---|\n");
  const Command sox{"sox", recording, "-n", "stat"};
  PrintRow("decode (check)", {q, "check", recording}, sox, runs, 2);
  PrintRow("encode (to-audio)", {q, "to-audio", at("10min.bin"), at("out.wav")}, sox, runs, 1);

  std::printf("\nPeak resident memory (VmHWM, KiB):\n\n| decoding | KiB |\n|---|---|\n");
  const std::string scratch = at("peak.txt");
  std::printf("| 1 minute, file | %ld |\n", PeakKib({q, "check", at("1min.wav")}, scratch));
  std::printf("| 10 minutes, file | %ld |\n", PeakKib({q, "check", recording}, scratch));
  std::printf(
      "| 10 minutes, pipe (cat | from-audio -) | %ld |\n",
      PeakKib({"sh", "-c",
               "cat '" + recording + "' | '" + q + "' from-audio - '" + at("piped.bin") + "'"},
              scratch));
  std::printf("| sox -n stat, 10 minutes, file | %ld |\n", PeakKib(sox, scratch));
  return 0;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  return bench::Run(runs);
}
