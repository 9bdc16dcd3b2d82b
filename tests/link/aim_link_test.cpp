// send, receive and --verify against the simulated AIM-65 monitor
// (aim_monitor_model.h, checked against its listing in aim_monitor_test.cpp):
// the dialogue on the virtual line, where its busy time is kept exactly,
// and the real program over pseudo-terminals at the rates it was seen clean.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "aim_monitor_model.h"
#include "formats/address_text.h"
#include "link/aim_dialogue.h"
#include "link/image.h"
#include "link/link_failure.h"
#include "link/machine_table.h"
#include "link_rig.h"
#include "support/random_bytes.h"
#include "virtual_line.h"

namespace link_testing {
namespace {

using testing::HasSubstr;
using testing_support::RandomBytes;
using testing_support::WriteFileBytes;

constexpr std::chrono::milliseconds kTimeout{3000};
// About 200 cycles at 1 MHz between a character's stop bit and the look for
// the next start bit (aim_dialogue.cpp).
constexpr double kLoaderBusyMs = 0.2;

const tapelink::MachineRow& Aim() { return tapelink::Machine(tapelink::MachineId::kAim65); }

VirtualLine AimLine(int baud, AimMonitorOptions options) {
  return VirtualLine(baud, {}, [options](double rate, MachineModel::Output output) {
    AimMonitorOptions rated = options;
    rated.baud = rate;
    return std::make_unique<AimMonitorModel>(rated, std::move(output));
  });
}

AimMonitorModel& Model(VirtualLine& line) { return static_cast<AimMonitorModel&>(line.model()); }

// "verified", or the failure a load and its verify ended with.
std::string LoadAndVerify(VirtualLine& line, const tapelink::Pacing& pacing,
                          const formats::MemoryImage& image) {
  tapelink::PacedWriter writer(line, pacing);
  const auto monitor = Aim().make_dialogue({line, writer, kTimeout, tapelink::Echo::kChecked});
  try {
    monitor->Wake();
    monitor->Load(tapelink::TapeOf(image, formats::PapertapeDialect::kAim), [](std::size_t) {});
    monitor->Verify(image);
    return "verified";
  } catch (const tapelink::LinkFailure& failure) {
    return failure.what();
  }
}

class AimPacingTest : public testing::TestWithParam<int> {};

// From a reset (the banner), with the loader busy after every character.
TEST_P(AimPacingTest, DefaultPacingLoadsAndVerifies) {
  VirtualLine line = AimLine(GetParam(), {.char_busy_ms = kLoaderBusyMs});
  const formats::MemoryImage image = tapelink::ImageAt(0x0300, RandomBytes(200, 41));
  EXPECT_EQ(LoadAndVerify(line, Aim().pacing(GetParam()), image), "verified");
  EXPECT_EQ(Model(line).log(), "load ok\ndump\n");
}

INSTANTIATE_TEST_SUITE_P(Rates, AimPacingTest, testing::Values(110, 300, 600, 1200));

// Unpaced, a loader busy for longer than the adapter's gap loses
// characters: never a success.
TEST(AimLoadTest, TooLittlePacingForABusyLoaderFails) {
  VirtualLine line = AimLine(1200, {.char_busy_ms = 1.5, .at_prompt = true});
  const formats::MemoryImage image = tapelink::ImageAt(0x0300, RandomBytes(100, 42));
  EXPECT_THAT(LoadAndVerify(line, {0, 0}, image), HasSubstr("the AIM-65"));
}

// A misread digit in record 2's data: ERROR at the address after its last
// byte, which names the record; the rest of the tape is held back and ESC
// sent, so nothing of it is run as a command.
TEST(AimLoadTest, AChecksumErrorStopsTheTapeAndSendsEscape) {
  // Record 1 is 61 characters with its line end; record 2's first data
  // digit is then its 8th.
  VirtualLine line = AimLine(1200, {.at_prompt = true, .misread = 61 + 8});
  const formats::MemoryImage image = tapelink::ImageAt(0x0300, RandomBytes(72, 43));
  EXPECT_EQ(LoadAndVerify(line, Aim().pacing(1200), image),
            "the AIM-65 answered ERROR at $0330: a checksum error in record 2 of 4 (load "
            "address $0318): characters were lost or misread; " +
                std::string(tapelink::kSlowDownAdvice) +
                " (the rest of the tape was held back, and ESC sent)");
  EXPECT_EQ(Model(line).log(), "load error 0330\nafter error 1B\n");
}

TEST(AimLoadTest, MemFailNamesTheAddressThatDidNotReadBack) {
  VirtualLine line = AimLine(1200, {.at_prompt = true, .rom_from = 0x0310, .rom_to = 0x03FF});
  const formats::MemoryImage image = tapelink::ImageAt(0x0300, RandomBytes(48, 44));
  const std::string result = LoadAndVerify(line, Aim().pacing(1200), image);
  EXPECT_THAT(result, HasSubstr("the AIM-65 answered MEM FAIL at $0310: a byte in record 1 of 3 "
                                "(load address $0300) did not read back"));
  EXPECT_EQ(Model(line).log(), "mem fail 0310\nafter error 1B\n");
}

// A kim tape has nothing after its end record: the loader waits for ever,
// and the send says so after its timeout.
TEST(AimLoadTest, ATapeWithoutTheSevenCharactersGetsNoAnswer) {
  VirtualLine line = AimLine(1200, {.at_prompt = true});
  tapelink::PacedWriter writer(line, Aim().pacing(1200));
  const auto monitor = Aim().make_dialogue({line, writer, kTimeout, tapelink::Echo::kChecked});
  monitor->Wake();
  const std::string tape = tapelink::TapeOf(tapelink::ImageAt(0x0300, RandomBytes(24, 45)));
  EXPECT_THAT([&] { monitor->Load(tape, [](std::size_t) {}); },
              testing::ThrowsMessage<tapelink::LinkFailure>(
                  HasSubstr("no answer from the AIM-65 after the end record")));
}

TEST(AimDialogueTest, GoSetsTheCounterAndRuns) {
  VirtualLine line = AimLine(1200, {.at_prompt = true});
  tapelink::PacedWriter writer(line, Aim().pacing(1200));
  const auto monitor = Aim().make_dialogue({line, writer, kTimeout, tapelink::Echo::kChecked});
  monitor->Wake();
  monitor->Go(0x1234);
  EXPECT_EQ(Model(line).log(), "go 1234\n");
}

TEST(AimDialogueTest, AutoTellsTheAimFromTheKim) {
  VirtualLine aim = AimLine(1200, {});
  EXPECT_EQ(tapelink::DetectMachine(aim, kTimeout).id, tapelink::MachineId::kAim65);
  VirtualLine aim_at_prompt = AimLine(1200, {.at_prompt = true});
  EXPECT_EQ(tapelink::DetectMachine(aim_at_prompt, kTimeout).id, tapelink::MachineId::kAim65);
  VirtualLine kim(1200, MonitorOptions{});
  EXPECT_EQ(tapelink::DetectMachine(kim, kTimeout).id, tapelink::MachineId::kKim1);
  VirtualLine silent = AimLine(1200, {.silent = true});
  EXPECT_THAT([&] { tapelink::DetectMachine(silent, kTimeout); },
              testing::ThrowsMessage<tapelink::LinkFailure>(
                  HasSubstr("--machine auto: no answer to q or RUBOUT on virtual line")));
}

TEST(AimDialogueTest, FastCannotWorkWithTheAim) {
  EXPECT_NO_THROW(tapelink::CheckFast(tapelink::Machine(tapelink::MachineId::kKim1)));
  EXPECT_THAT([] { tapelink::CheckFast(Aim()); },
              testing::ThrowsMessage<tapelink::LinkUsageError>(
                  HasSubstr("--fast cannot work with the AIM-65: its monitor reads the line")));
}

// The real program over a pseudo-terminal, at each rate the AIM-65 was seen
// clean at: send with --verify (its dump), then receive. The simulated
// monitor lets out what it says only once it would have been written (its
// dump at 300 baud after 5 s), so the timeout is long.
std::vector<std::string> OnAim(const LinkRig& rig, int baud, std::vector<std::string> arguments) {
  return rig.OnMachine("aim65", baud, std::move(arguments));
}

class AimTransferTest : public testing::TestWithParam<int> {};

// 48 bytes: two records and the end record, 136 characters of tape.
TEST_P(AimTransferTest, SendVerifiedThenReceive) {
  const int baud = GetParam();
  LinkRig rig;
  const Bytes image = RandomBytes(48, 46);
  WriteFileBytes(rig.Path("prog.bin"), image);
  rig.StartMonitor({"--baud", std::to_string(baud), "--char-busy-us", "200"}, AIM_MONITOR_SIM);
  const Outcome sent =
      rig.Qorpaper(OnAim(rig, baud, {"send", "-s", "$0300", "--verify", rig.Path("prog.bin")}));
  const Outcome received = rig.Qorpaper(
      OnAim(rig, baud, {"receive", "--from", "$0308", "--to", "$0327", rig.Path("back.bin")}));
  rig.StopMonitor();
  EXPECT_EQ(sent.status, 0) << sent.error_output;
  EXPECT_THAT(sent.error_output, HasSubstr("loaded 48 bytes, $0300 to $032F, in 3 records"));
  EXPECT_THAT(sent.error_output, HasSubstr("; verified"));
  EXPECT_EQ(rig.Memory(0x0300, image.size()), image);
  ASSERT_EQ(received.status, 0) << received.error_output;
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("back.bin")),
            Bytes(image.begin() + 8, image.begin() + 40));
  EXPECT_EQ(rig.MonitorLog(), "load ok\ndump\ndump\n");
}

INSTANTIATE_TEST_SUITE_P(Rates, AimTransferTest, testing::Values(300, 600, 1200));

TEST(AimTransferTest, ReceiveWritesTheAimsTapeAsItCame) {
  LinkRig rig;
  const Bytes image = RandomBytes(30, 47);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", "9600", "--at-prompt", "--memory-in", rig.Path("memory.in"),
                    "--memory-at", "0400"},
                   AIM_MONITOR_SIM);
  const Outcome run = rig.Qorpaper(
      OnAim(rig, 9600, {"receive", "--from", "$0400", "--to", "$041D", rig.Path("back.pap")}));
  rig.StopMonitor();
  ASSERT_EQ(run.status, 0) << run.error_output;
  // No warning: the end record that counts itself is the aim dialect's own.
  EXPECT_THAT(run.error_output, testing::Not(HasSubstr("WARNING")));
  const Bytes written = testing_support::ReadFileBytes(rig.Path("back.pap"));
  const std::string tape(written.begin(), written.end());
  EXPECT_THAT(tape, testing::EndsWith(";0000030003"));
}

struct AimUsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
  int status = 2;  // a usage error; 1 where --force would go ahead
};

void PrintTo(const AimUsageCase& row, std::ostream* out) { *out << row.name; }

class AimUsageTest : public testing::TestWithParam<AimUsageCase> {};

TEST_P(AimUsageTest, IsRefusedBeforeAnythingGoesOutAndSaysWhy) {
  LinkRig rig;
  WriteFileBytes(rig.Path("prog.bin"), Bytes(10, 0xEA));
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.begin() + 1, {"--port", rig.port()});
  arguments.push_back(rig.Path("prog.bin"));
  const Outcome run = rig.Qorpaper(arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimUsageTest,
    testing::Values(
        AimUsageCase{"KimTapeIntoAnAim",
                     {"send", "--machine", "aim65", "--dialect", "kim"},
                     "--dialect kim cannot load into the AIM-65: the AIM-65's loader reads 7 "
                     "characters after the end record's checksum"},
        AimUsageCase{"SymTapeIntoAKim",
                     {"send", "--dialect", "sym"},
                     "--dialect sym cannot load into the KIM-1"},
        AimUsageCase{"OverTheAimsRam",
                     {"send", "--machine", "aim65", "-s", "$A470"},
                     "overlaps the AIM-65 monitor's own RAM at $A400-$A47F",
                     1},
        AimUsageCase{"AutoReceiveByHand",
                     {"receive", "--machine", "auto"},
                     "--machine auto needs --from and --to"},
        AimUsageCase{"UnknownMachine", {"send", "--machine", "pet"}, "--machine: pet not in"}),
    [](const testing::TestParamInfo<AimUsageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace link_testing
