// qorpaper send --fast and receive --fast against the KIM-1's own ROM on the
// emulated machine across a pseudo-terminal: the receiver goes in through
// the monitor's paced load at the line's rate, the emulator follows the
// port to 57600 baud and two stop bits when qorpaper changes it (it reads the pty's settings from
// the master's side) and back, and the image, in the RAM expansion and the
// zero page, is proven by the emulated memory and by the file read back.
// Each row takes a few seconds of real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_rig.h"
#include "shared_test_data.h"
#include "support/random_bytes.h"

namespace link_testing {
namespace {

using testing::HasSubstr;
using testing_support::RandomBytes;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

struct FastPtyRow {
  int baud;
  int skew_percent;
  bool adapter;
};

std::string NameOf(const FastPtyRow& row) {
  return "From" + std::to_string(row.baud) + "Skew" +
         (row.skew_percent < 0   ? "Minus"
          : row.skew_percent > 0 ? "Plus"
                                 : "") +
         std::to_string(std::abs(row.skew_percent)) + (row.adapter ? "Adapter" : "Uart");
}

constexpr std::uint16_t kAt = 0x2000;
constexpr std::size_t kSize = 3000;

class FastPtyTest : public testing::TestWithParam<FastPtyRow> {
 protected:
  void SetUp() override {
    if (!kim1::LoadKimRom()) GTEST_SKIP() << kim1::kRomMissing;
  }
};

struct FastRun {
  Outcome send, receive;
  Bytes loaded, back;
  std::string log;
  // The receiver's own load is paced by the real clock, and a loaded
  // machine's scheduler can keep the emulator's reader from stamping a
  // character in time (paced_load_test.cpp); that one goes onto the wire
  // late and the next right behind it. Only such a failure of the paced
  // part runs again: a failure of --fast itself never does.
  bool DisturbedInThePacedPart() const {
    const auto paced_failure = [](const Outcome& run) {
      return run.status != 0 && run.error_output.find("--fast") == std::string::npos;
    };
    return (paced_failure(send) || paced_failure(receive)) &&
           log.find("characters stamped too close 0\n") == std::string::npos;
  }
};

FastRun RunFastRow(const FastPtyRow& row, const Bytes& image) {
  LinkRig rig;
  rig.set_child_limit(std::chrono::seconds(120));
  WriteFileBytes(rig.Path("prog.bin"), image);
  std::vector<std::string> machine{"--skew", std::to_string(row.skew_percent), "--ram-expansion",
                                   "2000:0x2000"};
  if (row.adapter) machine.push_back("--adapter");
  rig.StartMonitor(machine);
  const std::string baud = std::to_string(row.baud);
  FastRun run;
  run.send = rig.Qorpaper({"send", "--fast", "--port", rig.port(), "--baud", baud, "-s", "$2000",
                           rig.Path("prog.bin")});
  run.receive = rig.Qorpaper({"receive", "--fast", "--port", rig.port(), "--baud", baud, "--from",
                              "$2000", "--to", "$2BB7", rig.Path("back.bin")});
  rig.StopMonitor();
  run.loaded = rig.Memory(kAt, kSize);
  if (run.receive.status == 0) run.back = ReadFileBytes(rig.Path("back.bin"));
  run.log = rig.MonitorLog();
  return run;
}

constexpr int kAttempts = 3;

TEST_P(FastPtyTest, SendAndReceiveGoFastThroughTheRom) {
  const Bytes image = RandomBytes(kSize, 27);
  FastRun run;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    run = RunFastRow(GetParam(), image);
    std::printf("send %.1f s, receive %.1f s\n", run.send.seconds, run.receive.seconds);
    if (!run.DisturbedInThePacedPart()) break;
    std::printf("attempt %d disturbed by the scheduler: %s%s", attempt,
                run.send.error_output.c_str(), run.receive.error_output.c_str());
  }
  EXPECT_EQ(run.send.status, 0) << run.send.error_output << run.log;
  EXPECT_THAT(run.send.error_output, HasSubstr("at 57600 baud through the receiver at $1780"));
  EXPECT_EQ(run.loaded, image);
  EXPECT_EQ(run.receive.status, 0) << run.receive.error_output << run.log;
  EXPECT_EQ(run.back, image);
  // Both went to 57600 baud with two stop bits and back. (Where the rate changes a character
  // may straddle it: the framing errors are not counted here, the memory
  // and the file are the proof.)
  EXPECT_THAT(run.log, HasSubstr("line 57600 baud, 2 stop bits")) << run.log;
}

// The clock's skew is what the fast rate must hold; the monitor's own rate
// is taken where it measures at every phase (rate_limits.h).
INSTANTIATE_TEST_SUITE_P(Rows, FastPtyTest,
                         testing::Values(FastPtyRow{9600, 0, true}, FastPtyRow{2400, -2, false},
                                         FastPtyRow{2400, 2, true}),
                         [](const testing::TestParamInfo<FastPtyRow>& info) {
                           return NameOf(info.param);
                         });

}  // namespace
}  // namespace link_testing
