// The command line against srec_cat, whole processes: each row runs both
// programs in turns, the median wall time of each and their ratio; then the
// peak memory of small and large inputs. Not a test: it only measures.
//
//   qorpaper_bench [RUNS]      RUNS pairs a row (21 unless given, at least 10)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "child_process.h"
#include "srec_cat_run.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "timing.h"

namespace bench {

namespace {

using Command = std::vector<std::string>;

struct PairedRow {
  std::string label;
  Command ours;
  Command srec_cat;
};

double Wall(const Command& command) {
  const ChildRun run = RunChild(command);
  if (run.status != 0) {
    std::fprintf(stderr, "failed: %s ...\n", command.front().c_str());
    std::exit(1);
  }
  return run.wall_s;
}

// Turn about, the first of each pair alternating, so that neither program
// always runs on a warmer cache.
void PrintPairedRow(const PairedRow& row, int runs) {
  std::vector<double> ours, theirs;
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0) ours.push_back(Wall(row.ours));
    theirs.push_back(Wall(row.srec_cat));
    if (i % 2 == 1) ours.push_back(Wall(row.ours));
  }
  const double ratio = Median(ours) / Median(theirs);
  std::printf("| %s | %.2f | %.2f | %.2f | %s |\n", row.label.c_str(), Median(ours) * 1000,
              Median(theirs) * 1000, ratio, ratio <= 0.5 ? "met" : "missed");
  std::fflush(stdout);
}

// Peak resident memory of one run, as the preloaded probe reports it.
long PeakKib(const Command& command, const std::string& probe, const std::string& scratch) {
  std::filesystem::remove(scratch);
  const testing_support::ScopedEnv env({{"QOR_PEAK_FILE", scratch}, {"LD_PRELOAD", probe}});
  if (RunChild(command).status != 0) return -1;
  long kib = -1;
  std::ifstream(scratch) >> kib;
  return kib;
}

// srec_cat's name of each format that both programs have; the .prg and the
// cassette, which srec_cat has not, are set against its copy of the raw
// binary, the least it does with the same bytes.
struct SharedFormat {
  const char* ours;
  const char* extension;
  const char* srec_cat;
};

constexpr SharedFormat kSharedFormats[] = {
    {"pap", ".pap", "-mos_tech"}, {"hex", ".hex", "-intel"},  {"srec", ".s19", "-motorola"},
    {"prg", ".prg", "-binary"},   {"kim", ".kim", "-binary"},
};

// Each format both ways through convert, on the 64 KiB image from $0000
// (a cassette holds at most 65,535 bytes: one byte less for it).
template <typename At>
std::vector<PairedRow> FormatRows(const std::string& q, const At& at) {
  std::vector<PairedRow> rows;
  for (const SharedFormat& f : kSharedFormats) {
    const std::string image = std::string(f.ours) == "kim" ? at("64k-1.bin") : at("64k.bin");
    const std::string file = at(std::string("64k") + f.extension);
    if (RunChild({q, "convert", "-s", "0", image, file}).status != 0) std::exit(1);
    const std::string theirs = at(std::string("theirs") + f.extension);
    rows.push_back({std::string("convert 64 KiB image to ") + f.ours,
                    {q, "convert", "-s", "0", image, at(std::string("ours") + f.extension)},
                    {"srec_cat", image, "-binary", "-o", theirs, f.srec_cat}});
    rows.push_back({std::string("convert ") + f.ours + " to binary",
                    {q, "convert", file, at("ours.bin")},
                    {"srec_cat", file, f.srec_cat, "-o", at("theirs.bin"), "-binary"}});
  }
  return rows;
}

std::string Kib(long kib) { return kib < 0 ? "refused" : std::to_string(kib); }

int Run(int runs) {
  const testing_support::TempDir dir;
  const auto at = [&](const std::string& name) { return dir.Path(name); };
  const std::string q = QORPAPER_PROGRAM;
  WriteImage(at("64k.bin"), 64 << 10);
  WriteImage(at("64k-1.bin"), (64 << 10) - 1);
  WriteImage(at("16m.bin"), 16 << 20);
  WritePaddedTape(at("1m5.pap"), 1536 << 10);
  WritePaddedTape(at("16m.pap"), 16 << 20);
  if (RunChild({q, "to-tape", "-s", "0", at("64k.bin"), at("64k.pap")}).status != 0) return 1;

  std::printf("Wall time, median of %d runs each, the two programs in turns:\n\n", runs);
  std::printf(
      "| Conversion | qorpaper ms | srec_cat ms | qorpaper / srec_cat | goal (at most 0.5) |\n");
  std::printf("|---|---|---|---|---|\n");
  const PairedRow rows[] = {
      {"64 KiB image to tape",
       {q, "to-tape", "-s", "0", at("64k.bin"), at("ours.pap")},
       SrecCatArguments(Direction::kToTape, at("64k.bin"), at("theirs.pap"))},
      {"that tape (166586 bytes) to binary",
       {q, "to-binary", at("64k.pap"), at("ours.bin")},
       SrecCatArguments(Direction::kToBinary, at("64k.pap"), at("theirs.bin"))},
      {"1.5 MiB filler-heavy tape to binary",
       {q, "to-binary", at("1m5.pap"), at("ours.bin")},
       SrecCatArguments(Direction::kToBinary, at("1m5.pap"), at("theirs.bin"))},
  };
  for (const PairedRow& row : rows) PrintPairedRow(row, runs);
  for (const PairedRow& row : FormatRows(q, at)) PrintPairedRow(row, runs);

  const std::string probe = QOR_PEAK_PROBE;
  const std::string scratch = at("peak.txt");
  const auto peak = [&](const Command& command) { return Kib(PeakKib(command, probe, scratch)); };
  std::printf("\nPeak resident memory (VmHWM, KiB):\n\n");
  std::printf(
      "| Conversion | qorpaper 64 KiB | qorpaper 16 MiB | srec_cat 64 KiB | srec_cat 16 MiB |\n");
  std::printf("|---|---|---|---|---|\n");
  const struct {
    const char* label;
    const char* small;
    const char* large;
    Command ours;  // before IN OUT
    Direction direction;
  } memory_rows[] = {
      // From $0000, where 64 KiB fit; 16 MiB is refused, as by srec_cat.
      {"image to tape", "64k.bin", "16m.bin", {q, "to-tape", "-s", "0"}, Direction::kToTape},
      {"tape to binary", "64k.pap", "16m.pap", {q, "to-binary"}, Direction::kToBinary},
  };
  for (const auto& row : memory_rows) {
    const auto ours = [&](const char* in) {
      Command command = row.ours;
      command.insert(command.end(), {at(in), at("peak.out")});
      return peak(command);
    };
    const auto theirs = [&](const char* in) {
      return peak(SrecCatArguments(row.direction, at(in), at("peak.out")));
    };
    std::printf("| %s | %s | %s | %s | %s |\n", row.label, ours(row.small).c_str(),
                ours(row.large).c_str(), theirs(row.small).c_str(), theirs(row.large).c_str());
  }
  return 0;
}

}  // namespace

}  // namespace bench

int main(int argc, char* argv[]) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
  if (argc > 2 || runs < 10) {
    std::fprintf(stderr, "usage: %s [RUNS, at least 10]\n", argv[0]);
    return 2;
  }
  return bench::Run(runs);
}
