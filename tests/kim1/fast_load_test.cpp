// send --fast and receive --fast through the real ROM on emulated time: the
// receiver goes in through the monitor's paced L load at 9600 baud, is
// started with G, and takes the image at 57600 baud (two stop bits), with the KIM-1's clock
// 2 % slow and fast, with and without a USB adapter's holds.
#include <gtest/gtest.h>

#include <sstream>

#include "emulated_line.h"
#include "link/fast_session.h"
#include "link/image.h"
#include "link/kim_dialogue.h"
#include "link/paced_writer.h"
#include "link/receiver_check.h"
#include "shared_test_data.h"
#include "support/random_bytes.h"

namespace kim1 {
namespace {

using tapelink::Echo;
using tapelink::FastReceiver;
using tapelink::FastSession;

struct FastRow {
  int skew_percent;
  bool adapter;
};

std::string NameOf(const FastRow& row) {
  return std::string(row.skew_percent < 0   ? "Minus"
                     : row.skew_percent > 0 ? "Plus"
                                            : "") +
         std::to_string(std::abs(row.skew_percent)) + (row.adapter ? "Adapter" : "Uart");
}

// The machine, the line to it at 9600 baud and the monitor's dialogue on it.
class FastRig {
 public:
  FastRig(const std::array<std::uint8_t, kRomSize>& rom, const FastRow& row,
          std::uint16_t receiver_at = tapelink::kDefaultReceiverAt)
      : kim_(rom, Options(row)),
        line_(kim_, 9600, row.adapter),
        writer_(line_, tapelink::DefaultPacing(9600)),
        monitor_(line_, writer_, std::chrono::milliseconds(5000)),
        receiver_(receiver_at),
        session_(line_, monitor_, receiver_, Echo::kChecked) {
    kim_.Reset();
    // The RUBOUT after RS once the monitor waits for it.
    line_.SleepUntil(line_.Now() + std::chrono::milliseconds(10));
    monitor_.Wake();
  }
  static MachineOptions Options(const FastRow& row) {
    MachineOptions options;
    options.skew = row.skew_percent / 100.0;
    return options;
  }
  Kim1& kim() { return kim_; }
  EmulatedLine& line() { return line_; }
  tapelink::KimDialogue& monitor() { return monitor_; }
  FastSession& session() { return session_; }
  bool Holds(const formats::MemoryImage& image) {
    for (const formats::ImageRange& range : image.ranges()) {
      for (std::size_t i = 0; i < range.bytes.size(); ++i) {
        if (kim_.Peek(static_cast<std::uint16_t>(range.address + i)) != range.bytes[i])
          return false;
      }
    }
    return true;
  }

 private:
  Kim1 kim_;
  EmulatedLine line_;
  tapelink::PacedWriter writer_;
  tapelink::KimDialogue monitor_;
  FastReceiver receiver_;
  FastSession session_;
};

formats::MemoryImage TwoRanges() {
  formats::MemoryImage image = tapelink::ImageAt(0x0010, testing_support::RandomBytes(40, 7));
  image.Add(0x0200, testing_support::RandomBytes(500, 8), "test");
  return image;
}

class FastLoadTest : public testing::TestWithParam<FastRow> {};

TEST_P(FastLoadTest, LoadsChecksAndReadsBackThroughTheRom) {
  const auto rom = LoadKimRom();
  if (!rom) GTEST_SKIP() << kRomMissing;
  FastRig rig(*rom, GetParam());
  ASSERT_TRUE(rig.session().Start([](std::size_t) {}));
  const formats::MemoryImage image = TwoRanges();
  rig.session().Write(image);
  EXPECT_TRUE(rig.Holds(image));
  const auto& range = image.ranges().back();
  EXPECT_EQ(rig.session().Read(0x0200, static_cast<std::uint16_t>(range.last())), range.bytes);
  rig.session().Leave(std::nullopt);
}

// One byte toward the machine flipped, once, while TwoRanges() loads. Its
// blocks: $0010 (40 bytes), $0200 (256), $0300 (244), each after its
// ten-byte command, which goes out from its last byte.
struct DamageRow {
  const char* name;
  int nth_byte;
  std::uint8_t flip;
  int retries;
};

class FastDamageTest : public testing::TestWithParam<DamageRow> {};

TEST_P(FastDamageTest, WhatTheDamageTouchedIsSentAgain) {
  const auto rom = LoadKimRom();
  if (!rom) GTEST_SKIP() << kRomMissing;
  FastRig rig(*rom, {0, true});
  ASSERT_TRUE(rig.session().Start([](std::size_t) {}));
  const formats::MemoryImage image = TwoRanges();
  int toward_machine = 0;
  rig.line().set_tamper([&](Toward toward, std::uint8_t byte) {
    if (toward == Toward::kMachine && ++toward_machine == GetParam().nth_byte)
      byte ^= GetParam().flip;
    return std::string(1, static_cast<char>(byte));
  });
  rig.session().Write(image);
  EXPECT_TRUE(rig.Holds(image));
  EXPECT_EQ(rig.session().retries(), GetParam().retries);
}

constexpr int kThirdCommand = (tapelink::kCommandLength + 40) + (tapelink::kCommandLength + 256);

// A byte of the first block's data: its echo shows it, and the block goes
// again. The fifth byte of the third command, its base's low byte ($F4 of
// $02F4), made $74: it writes over the second block at $0280-$0373, its
// echo sends it again, and the check of every block after the load finds
// the second one written over, which goes again too.
INSTANTIATE_TEST_SUITE_P(
    Rows, FastDamageTest,
    testing::Values(DamageRow{"DataOfTheFirstBlock", tapelink::kCommandLength + 20, 0x10, 1},
                    DamageRow{"AddressOfTheThirdBlock", kThirdCommand + 5, 0x80, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Elsewhere with --stub-at: moved by its table, here into the zero page.
TEST(FastReceiverTest, TheReceiverWorksWhereverItIsPlaced) {
  const auto rom = LoadKimRom();
  if (!rom) GTEST_SKIP() << kRomMissing;
  FastRig rig(*rom, {0, true}, 0x0051);
  ASSERT_TRUE(rig.session().Start([](std::size_t) {}));
  const formats::MemoryImage image =
      tapelink::ImageAt(0x0200, testing_support::RandomBytes(500, 3));
  rig.session().Write(image);
  EXPECT_TRUE(rig.Holds(image));
  EXPECT_EQ(rig.session().Read(0x0200, 0x03F3), image.ranges().front().bytes);
  rig.session().Leave(std::nullopt);
  EXPECT_EQ(rig.session().retries(), 0);
}

// --go: the receiver jumps to the program, with the stack as G left it; this
// one marks $0300 and goes back to the monitor's START.
TEST(FastReceiverTest, GoStartsTheProgramLoaded) {
  const auto rom = LoadKimRom();
  if (!rom) GTEST_SKIP() << kRomMissing;
  FastRig rig(*rom, {0, true});
  ASSERT_TRUE(rig.session().Start([](std::size_t) {}));
  const std::vector<std::uint8_t> program = {0xA9, 0x42, 0x8D, 0x00, 0x03, 0x4C, 0x4F, 0x1C};
  rig.session().Write(tapelink::ImageAt(0x0200, program));
  rig.session().Leave(0x0200);
  rig.monitor().AwaitPrompt();
  EXPECT_EQ(rig.kim().Peek(0x0300), 0x42);
}

// The host's check is the receiver's: one carry lost, or taken in the wrong
// place, and no block would ever pass; here by hand, for bytes whose sums
// carry.
TEST(ReceiverCheckTest, CarriesGoIntoTheNextAddition) {
  const std::uint8_t bytes[] = {0xFF, 0xFF, 0x01};
  // S1: 0+FF+1 = 100 -> 00 c1; S2: 0+00+1 = 01 c0. S1: 00+FF+0 = FF c0;
  // S2: 01+FF+0 = 100 -> 00 c1. S1: FF+01+1 = 101 -> 01 c1; S2: 00+01+1 = 02.
  const tapelink::ReceiverCheck check = tapelink::ReceiverCheck{}.After(bytes);
  EXPECT_EQ(check.s1, 0x01);
  EXPECT_EQ(check.s2, 0x02);
}

// A read back sends each byte before it adds it, and sending leaves the
// carry clear: no carry goes from S2's addition into the next byte's S1.
TEST(ReceiverCheckTest, AReadBackAddsNoCarryIntoS1) {
  const std::uint8_t bytes[] = {0xFF, 0xFF, 0x01};
  // S1: 0+FF = FF c0; S2: 0+FF+0 = FF. S1: FF+FF = 1FE -> FE c1; S2:
  // FF+FE+1 = 1FE -> FE. S1: FE+01 = FF c0; S2: FE+FF+0 = 1FD -> FD.
  const tapelink::ReceiverCheck check = tapelink::ReceiverCheck{}.AfterRead(bytes);
  EXPECT_EQ(check.s1, 0xFF);
  EXPECT_EQ(check.s2, 0xFD);
}

INSTANTIATE_TEST_SUITE_P(Rows, FastLoadTest,
                         testing::Values(FastRow{-2, false}, FastRow{0, false}, FastRow{2, false},
                                         FastRow{-2, true}, FastRow{0, true}, FastRow{2, true}),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace kim1
