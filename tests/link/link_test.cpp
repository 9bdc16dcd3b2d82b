// qorpaper send and receive against the simulated KIM-1 monitor, over real
// pseudo-terminals: the real program, the real line code, no fake port.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formats/address_text.h"
#include "link/device_path.h"
#include "link/image.h"
#include "link/line_options.h"
#include "link/link_failure.h"
#include "link/machine_table.h"
#include "link/monitor_ram.h"
#include "link_rig.h"
#include "settings_as_before.h"
#include "support/private_devices.h"
#include "support/random_bytes.h"

namespace link_testing {
namespace {

using testing::HasSubstr;
using testing_support::RandomBytes;
using testing_support::WriteFileBytes;

// High simulated rates keep large images quick; both ends use the same.
const std::string kFast = "115200";

// The file goes last, after `extra`. The 2 s timeout given here is the one the failure cases
// measure themselves against.
std::vector<std::string> SendArguments(const LinkRig& rig, const std::string& file,
                                       const std::vector<std::string>& extra = {}) {
  std::vector<std::string> arguments{"send", "--port",    rig.port(), "--baud",
                                     kFast,  "--timeout", "2"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(file);
  return arguments;
}

// The monitor at the same rate with `monitor`'s options, `file` sent to it
// with `extra`, and the monitor stopped, so that its memory and log are
// there to read.
Outcome SendToMonitor(LinkRig& rig, const std::vector<std::string>& monitor,
                      const std::string& file, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> options{"--baud", kFast};
  options.insert(options.end(), monitor.begin(), monitor.end());
  // A rig can start a monitor only once: StartMonitor hands the pseudo-terminal's only master to
  // the child and sets master_ to -1. A test that needs two runs against one monitor must call the
  // rig itself instead of using this helper.
  rig.StartMonitor(options);
  const Outcome run = rig.Qorpaper(SendArguments(rig, file, extra));
  rig.StopMonitor();
  return run;
}

TEST(SendTest, DefaultPacingLoadsA4KiBImageIntact) {
  LinkRig rig;
  const Bytes image = RandomBytes(4096, 11);
  WriteFileBytes(rig.Path("prog.bin"), image);
  // Busy after each record's line end as long as the KIM-1's loader at its
  // worst after any character (tests/kim1, kim1_silence_search). After every
  // character the margin is finer than a loaded machine's scheduler keeps on
  // a pseudo-terminal: virtual_line_test.cpp has that.
  const Outcome run =
      SendToMonitor(rig, {"--busy-ms", "0.352"}, rig.Path("prog.bin"), {"-s", "$0200"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr("loaded 4096 bytes, $0200 to $11FF, in 172 records"));
  EXPECT_EQ(rig.Memory(0x0200, image.size()), image);
  EXPECT_EQ(rig.MonitorLog(), "load ok\n");
}

TEST(SendTest, ATapeLoadsAtItsOwnAddressVerifiedAndStarted) {
  LinkRig rig;
  const Bytes image = RandomBytes(100, 12);
  // The tape carries its own addresses, so no -s is passed below and the image must still arrive
  // at $1000.
  const std::string tape = tapelink::TapeOf(tapelink::ImageAt(0x1000, image));
  // Filler our reader skips (a blank line, lower case) must not reach the machine.
  WriteFileBytes(rig.Path("prog.pap"), testing_support::BytesOf("\r\nprog\r\n" + tape));
  const Outcome run = SendToMonitor(rig, {}, rig.Path("prog.pap"), {"--verify", "--go", "$1000"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr("; verified; started at $1000"));
  EXPECT_EQ(rig.Memory(0x1000, image.size()), image);
  // The whole log is compared: one load, then one start. The dump behind --verify must leave no
  // line of its own, and the start must come after the load.
  EXPECT_EQ(rig.MonitorLog(), "load ok\ngo 1000\n");
}

// A machine of the family whose monitor does not run the receiver (here: G
// comes straight back to the prompt) gets the paced load, with one line
// that says why.
TEST(SendTest, FastFallsBackToThePacedLoadWhenTheReceiverDoesNotAnswer) {
  LinkRig rig;
  const Bytes image = RandomBytes(200, 14);
  WriteFileBytes(rig.Path("prog.bin"), image);
  const Outcome run =
      SendToMonitor(rig, {"--go-returns"}, rig.Path("prog.bin"), {"-s", "$0200", "--fast"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output,
              HasSubstr("qorpaper: the receiver at $1780 did not answer at 57600 baud on "));
  EXPECT_THAT(run.error_output, HasSubstr(": loading paced instead\n"));
  EXPECT_THAT(run.error_output, HasSubstr("loaded 200 bytes, $0200 to $02C7, in 10 records"));
  EXPECT_EQ(rig.Memory(0x0200, image.size()), image);
  EXPECT_EQ(rig.MonitorLog(), "load ok\ngo 1780\nload ok\n");
}

// An image over the receiver is refused before anything goes out, and so is
// a receiver that would leave its page or sit on the monitor's RAM.
TEST(SendTest, FastRefusesAnImageOverTheReceiverAndAReceiverOutOfPlace) {
  LinkRig rig;
  WriteFileBytes(rig.Path("prog.bin"), RandomBytes(100, 15));
  const struct {
    std::vector<std::string> options;
    const char* says;
  } kCases[] = {
      {{"-s", "$1750"},
       "--fast: the image's range $1750-$17B3 overlaps the receiver at $1780-$17E4: put the "
       "receiver elsewhere with --stub-at ADDR"},
      {{"-s", "$0200", "--stub-at", "$03C0"},
       "--stub-at $03C0: the receiver (101 bytes, $03C0-$0424) must sit in one page"},
      {{"-s", "$0200", "--stub-at", "$0240"},
       "the image's range $0200-$0263 overlaps the receiver at $0240-$02A4"},
      {{"-s", "$0200", "--stub-at", "$0190"},
       "--stub-at $0190: the receiver (101 bytes, $0190-$01F4) would overwrite the monitor's RAM "
       "at $01E0-$01FF"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> options = c.options;
    options.push_back("--fast");
    const Outcome run = SendToMonitor(rig, {}, rig.Path("prog.bin"), options);
    EXPECT_EQ(run.status, 2) << run.error_output;
    EXPECT_THAT(run.error_output, HasSubstr(c.says));
  }
}

// Addresses and the baud rate as every numeric option takes them: decimal,
// 0x or $ before hex.
TEST(SendTest, AddressesAndRateInEveryForm) {
  LinkRig rig;
  const Bytes image = RandomBytes(30, 16);
  WriteFileBytes(rig.Path("prog.bin"), image);
  // The last --baud is the one taken.
  const Outcome run = SendToMonitor(rig, {}, rig.Path("prog.bin"),
                                    {"--baud", "0x1C200", "-s", "4096", "--go", "$1000"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_EQ(rig.Memory(0x1000, image.size()), image);
  EXPECT_EQ(rig.MonitorLog(), "load ok\ngo 1000\n");
}

TEST(ReceiveTest, TheRangeInEveryForm) {
  LinkRig rig;
  const Bytes image = RandomBytes(24, 17);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", kFast, "--memory-in", rig.Path("memory.in"), "--memory-at", "0300"});
  const Outcome run = rig.Qorpaper({"receive", "--port", rig.port(), "--baud", "$1C200", "--from",
                                    "768", "--to", "0x317", rig.Path("image.bin")});
  rig.StopMonitor();
  ASSERT_EQ(run.status, 0) << run.error_output;
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("image.bin")), image);
}

// receive --fast takes a range it is given, off the receiver; and a
// machine that does not run the receiver dumps with its monitor.
TEST(ReceiveTest, FastNeedsARangeOffTheReceiverAndFallsBackToTheDump) {
  LinkRig rig;
  const Bytes image = RandomBytes(30, 18);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", kFast, "--go-returns", "--memory-in", rig.Path("memory.in"),
                    "--memory-at", "0300"});
  const auto receive = [&](const std::vector<std::string>& range) {
    std::vector<std::string> arguments{"receive", "--fast", "--port", rig.port(), "--baud", kFast};
    arguments.insert(arguments.end(), range.begin(), range.end());
    arguments.push_back(rig.Path("image.bin"));
    return rig.Qorpaper(arguments);
  };
  const Outcome no_range = receive({});
  EXPECT_EQ(no_range.status, 2);
  EXPECT_THAT(no_range.error_output, HasSubstr("--fast needs --from and --to"));
  const Outcome over = receive({"--from", "$1700", "--to", "$17A0"});
  EXPECT_EQ(over.status, 2);
  EXPECT_THAT(over.error_output,
              HasSubstr("--fast: the range $1700-$17A0 overlaps the receiver at $1780-$17E4"));
  const Outcome dumped = receive({"--from", "$0300", "--to", "$031D"});
  rig.StopMonitor();
  ASSERT_EQ(dumped.status, 0) << dumped.error_output;
  EXPECT_THAT(dumped.error_output, HasSubstr(": dumping with the monitor instead\n"));
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("image.bin")), image);
}

TEST(SendTest, ABadTapeIsRefusedBeforeAnythingGoesOut) {
  LinkRig rig;
  // Record 1 is good (01+02+00+00 = 0003). Record 2 sums to 01+02+01+00 = 0004 but says 0005, and
  // column 13 is the last digit of that checksum. The fault sits behind a good record, so a sender
  // that checked each record only as it went out would already have sent the first.
  WriteFileBytes(rig.Path("bad.pap"),
                 testing_support::BytesOf(";010200000003\r\n;010201000005\r\n;0000020002"));
  const Outcome run = SendToMonitor(rig, {}, rig.Path("bad.pap"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.error_output,
              HasSubstr("qorpaper: " + rig.Path("bad.pap") +
                        ":2:13: record 2: the record's checksum is 0005; its bytes sum to 0004"));
  EXPECT_EQ(rig.MonitorLog(), "");
  EXPECT_EQ(rig.Memory(0x0200, 2), Bytes(2, 0));
}

// Two tapes in one file, the second ended by a bare ;00: send loads the
// whole image, as one tape, after the reader's warnings; --strict refuses
// it before anything goes out.
TEST(SendTest, SeveralTapesLoadAsOneImageAfterTheirWarnings) {
  LinkRig rig;
  WriteFileBytes(rig.Path("game.pap"),
                 testing_support::BytesOf("GAME, TWO PARTS\r\n;010200000003\r\n;0000010001\r\n"
                                          "PART 2\r\n;020300AB0100B1\r\n;00\r\n"));
  LinkRig strict_rig;
  WriteFileBytes(strict_rig.Path("game.pap"), testing_support::ReadFileBytes(rig.Path("game.pap")));
  const Outcome strict = SendToMonitor(strict_rig, {}, strict_rig.Path("game.pap"), {"--strict"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_THAT(strict.error_output,
              HasSubstr(strict_rig.Path("game.pap") + ":6:1: record 4: end record: a bare ;00"));
  EXPECT_THAT(strict.error_output, HasSubstr("; --strict refuses it"));
  EXPECT_EQ(strict_rig.MonitorLog(), "");
  const Outcome run = SendToMonitor(rig, {}, rig.Path("game.pap"));
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr("qorpaper: " + rig.Path("game.pap") +
                                          ":6:1: record 4: end record: a bare ;00"));
  EXPECT_THAT(run.error_output,
              HasSubstr("qorpaper: " + rig.Path("game.pap") +
                        ":5:1: record 3: 2 tapes in one file, the second from here"));
  EXPECT_THAT(run.error_output, HasSubstr("loaded 3 bytes, $0200 to $0200 and $0300 to $0301"));
  EXPECT_EQ(rig.Memory(0x0200, 1), Bytes{0x00});
  EXPECT_EQ(rig.Memory(0x0300, 2), (Bytes{0xAB, 0x01}));
}

// The AIM-65's padding after the end record goes out only if the loader
// has not answered yet: a KIM-1 has, and loads the tape.
TEST(SendTest, AnAimTapeLoadsIntoAKim1) {
  LinkRig rig;
  const Bytes image = RandomBytes(50, 17);
  WriteFileBytes(rig.Path("prog.bin"), image);
  const Outcome run =
      SendToMonitor(rig, {}, rig.Path("prog.bin"), {"--dialect", "aim", "-s", "$0400"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_EQ(rig.Memory(0x0400, image.size()), image);
  EXPECT_EQ(rig.MonitorLog(), "load ok\n");
}

TEST(SendTest, RawSendsTheTapeWithoutADialogue) {
  LinkRig rig;
  const Bytes image = RandomBytes(300, 16);
  WriteFileBytes(rig.Path("prog.bin"), image);
  // The monitor starts with --in-loader because --raw holds no dialogue that could bring it there.
  // 300 bytes are 12 full records, one of 12 bytes and the end record: 14.
  const Outcome run =
      SendToMonitor(rig, {"--in-loader"}, rig.Path("prog.bin"), {"--raw", "-s", "0x0400"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output,
              HasSubstr("sent 14 records to " + rig.port() + " without a dialogue"));
  // The message claims only that the records were sent, so the memory is what shows that they were
  // loaded.
  EXPECT_EQ(rig.Memory(0x0400, image.size()), image);
}

// One row: the monitor's options make the fault, or `send` asks for something that must be
// refused. A null `log` leaves the log unchecked, while an empty string demands that the monitor
// logged nothing.
struct FailureCase {
  const char* name;
  std::size_t image_size;
  std::vector<std::string> monitor;
  std::vector<std::string> send;
  const char* message;
  double min_seconds = 0;     // the timeout, waited out in full
  const char* log = nullptr;  // the monitor's whole log, when it matters
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

// Adds no state of its own; it only gives TEST_P its parameter type. Each row builds a fresh rig
// in the test body.
class SendFailureTest : public testing::TestWithParam<FailureCase> {};

// From $0200, 61 characters a record: record 3 begins at the 123rd
// character and its data at the 130th. 512 bytes are 22 data records and
// the end record, whose count ("0016") begins at the 1314th.
TEST_P(SendFailureTest, IsReportedAsAFailureNeverAsSuccess) {
  // The 61 characters are the semicolon, 2 count digits, 4 address digits, 48 data digits, 4
  // checksum digits and the line end's 2. Data therefore starts 7 characters into a record: 123 +
  // 7 = 130. Of 512 bytes, 21 full records take 1281 characters and the last 8 bytes take 29, so
  // the end record starts at 1311 and its count at 1314. The 1316 in the rows is the "1" of
  // "0016". Changing the image size or the record length moves these positions.
  const FailureCase& row = GetParam();
  LinkRig rig;
  WriteFileBytes(rig.Path("prog.bin"), RandomBytes(row.image_size, 13));
  const Outcome run = SendToMonitor(rig, row.monitor, rig.Path("prog.bin"), row.send);
  EXPECT_EQ(run.status, 1) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr(row.message));
  // Within the 2 s timeout and the answer it waits for.
  EXPECT_LT(run.seconds, 10);
  // Only the silent monitor sets a minimum: 1.9 s, just under the 2 s timeout, so giving up early
  // fails the test. The other rows leave it at 0, which any run meets.
  EXPECT_GE(run.seconds, row.min_seconds);
  if (row.log != nullptr) {
    EXPECT_EQ(rig.MonitorLog(), row.log);
  }
}

// Losses that depend on how fast characters follow each other are the
// virtual line's to show (virtual_line_test.cpp).
INSTANTIATE_TEST_SUITE_P(
    Cases, SendFailureTest,
    testing::Values(
        FailureCase{"WrongChecksum",
                    512,
                    {"--misread", "130"},
                    {},
                    "the monitor reported a checksum error in record 3 of 23 (load address $0230)"},
        FailureCase{"EndRecordChecksum",
                    512,
                    {"--misread", "1316"},
                    {},
                    "the monitor reported a checksum error in the end record (record 23 of 23): "},
        FailureCase{"EchoGarbled", 512, {"--bad-echo", "130"}, {}, "character 8 of record 3 (\""},
        FailureCase{"MonitorGoesAway", 512, {"--hang-up-after", "300"}, {}, "hung up"},
        FailureCase{"NothingAnswers", 512, {"--silent"}, {}, "no answer from the monitor on", 1.9},
        FailureCase{"EchoesButNeverAnswers",
                    512,
                    {"--echo-only"},
                    {},
                    "only our own characters came back from"},
        FailureCase{"OverTheLoadersPointer",
                    16,
                    {},
                    {"-s", "$00F8"},
                    "the image ($00F8 to $0107) overlaps the monitor's own RAM at $00EF-$00FF",
                    0,
                    ""},
        FailureCase{
            "OverTheStackTop", 16, {}, {"-s", "$01D8"}, "monitor's own RAM at $01E0-$01FF", 0, ""},
        FailureCase{
            "OverTheBitTime", 16, {}, {"-s", "$17F0"}, "monitor's own RAM at $17E7-$17F9", 0, ""},
        // Each range's first and last byte alone is reason enough.
        FailureCase{"EndingOnTheLoadersPointer",
                    16,
                    {},
                    {"-s", "$00E0"},
                    "the image ($00E0 to $00EF) overlaps the monitor's own RAM at $00EF-$00FF",
                    0,
                    ""},
        FailureCase{"StartingOnTheLoadersChecksum",
                    16,
                    {},
                    {"-s", "$00FF"},
                    "the image ($00FF to $010E) overlaps the monitor's own RAM at $00EF-$00FF",
                    0,
                    ""},
        FailureCase{"EndingOnTheStackTop",
                    16,
                    {},
                    {"-s", "$01D1"},
                    "the image ($01D1 to $01E0) overlaps the monitor's own RAM at $01E0-$01FF",
                    0,
                    ""},
        FailureCase{"StartingOnTheStacksLastByte",
                    16,
                    {},
                    {"-s", "$01FF"},
                    "the image ($01FF to $020E) overlaps the monitor's own RAM at $01E0-$01FF",
                    0,
                    ""},
        FailureCase{"EndingOnTheBitTime",
                    16,
                    {},
                    {"-s", "$17D8"},
                    "the image ($17D8 to $17E7) overlaps the monitor's own RAM at $17E7-$17F9",
                    0,
                    ""},
        FailureCase{"StartingOnTheDumpsEndAddress",
                    16,
                    {},
                    {"-s", "$17F9"},
                    "the image ($17F9 to $1808) overlaps the monitor's own RAM at $17E7-$17F9",
                    0,
                    ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The bytes just outside each of the monitor's ranges are the program's.
TEST(SendTest, TheBytesBesideTheMonitorsRamMayBeLoaded) {
  for (const auto& [first, last] :
       {std::pair{0x00E0, 0x00EE}, std::pair{0x0100, 0x010F}, std::pair{0x01D0, 0x01DF},
        std::pair{0x0200, 0x020F}, std::pair{0x17D7, 0x17E6}, std::pair{0x17FA, 0x17FF}}) {
    const auto image = tapelink::ImageAt(first, RandomBytes(last - first + 1, 28));
    EXPECT_NO_THROW(tapelink::CheckMonitorRam(image, tapelink::Machine(tapelink::MachineId::kKim1)))
        << formats::AddressText(first);
  }
}

// The same kind of monitor as in the EchoesButNeverAnswers row, which matches another part of the
// text. Here the quoted echo and the advice to the user are pinned. The run fails for want of a
// prompt, so what the image holds does not matter.
TEST(SendTest, TheEchoOnlyMessageNamesTheJumperAndRs) {
  LinkRig rig;
  WriteFileBytes(rig.Path("prog.bin"), RandomBytes(10, 18));
  const Outcome run = SendToMonitor(rig, {"--echo-only"}, rig.Path("prog.bin"));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.error_output,
              HasSubstr("(\"<7F><7F>\"), no prompt: the monitor is not reading the line. "
                        "Set the teletype jumper (TTY mode), then press RS on the machine"));
}

TEST(SendTest, TheVectorsMayBeLoadedAndForceLoadsOverTheMonitorsRam) {
  LinkRig rig;
  const Bytes vectors = RandomBytes(6, 19);
  WriteFileBytes(rig.Path("vectors.bin"), vectors);
  // Both sends go to one monitor, so it is started and stopped here and not by SendToMonitor. The
  // rig keeps its own slave descriptor open, so the line does not hang up when the first qorpaper
  // closes the port.
  rig.StartMonitor({"--baud", kFast});
  // Six bytes from $17FA end at $17FF. They start right after the monitor's RAM at $17E7-$17F9, so
  // this load must pass without --force.
  const Outcome plain =
      rig.Qorpaper(SendArguments(rig, rig.Path("vectors.bin"), {"-s", "$17FA", "--verify"}));
  const Bytes stack = RandomBytes(16, 20);
  WriteFileBytes(rig.Path("stack.bin"), stack);
  // $01F0 to $01FF lies inside the refused range $01E0-$01FF, so only --force lets it through.
  const Outcome forced =
      rig.Qorpaper(SendArguments(rig, rig.Path("stack.bin"), {"-s", "$01F0", "--force"}));
  rig.StopMonitor();
  EXPECT_EQ(plain.status, 0) << plain.error_output;
  EXPECT_EQ(forced.status, 0) << forced.error_output;
  EXPECT_EQ(rig.Memory(0x17FA, 6), vectors);
  EXPECT_EQ(rig.Memory(0x01F0, 16), stack);
}

TEST(SendTest, NoEchoLoadsAMonitorThatDoesNotEchoAndSaysNothingWasChecked) {
  LinkRig rig;
  const Bytes image = RandomBytes(100, 26);
  WriteFileBytes(rig.Path("prog.bin"), image);
  // The first --no-echo is the simulator's and silences its echo; the second is qorpaper's and
  // stops it from expecting one. --verify still works, as it reads the memory back.
  const Outcome run =
      SendToMonitor(rig, {"--no-echo"}, rig.Path("prog.bin"), {"--no-echo", "--verify"});
  EXPECT_EQ(run.status, 0) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr("; echo not checked (--no-echo); verified"));
  EXPECT_EQ(rig.Memory(0x0200, image.size()), image);
}

TEST(SendTest, CtrlCLeavesThePortAsItWasAndExits130) {
  LinkRig rig;
  // A setting qorpaper changes (it needs raw 9600 baud): the restore shows.
  struct termios before {};
  ASSERT_EQ(tcgetattr(rig.slave(), &before), 0);
  cfsetspeed(&before, B300);
  before.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(rig.slave(), TCSANOW, &before), 0);
  // Read back because tcsetattr succeeds if it could make any of the changes. The comparison at
  // the end must be with what the terminal really holds. These settings also differ from the ones
  // qorpaper sets, which is the change the rig waits for before it counts the 1500 ms.
  ASSERT_EQ(tcgetattr(rig.slave(), &before), 0);
  WriteFileBytes(rig.Path("prog.bin"), RandomBytes(4096, 14));
  rig.StartMonitor({"--baud", "9600"});
  // The tape is about 10,400 characters, more than 10 s at 9600 baud, so an interrupt 1.5 s after
  // the port is set up falls in the middle of the load.
  const Outcome run =
      rig.Qorpaper({"send", "--port", rig.port(), "--baud", "9600", rig.Path("prog.bin")},
                   std::chrono::milliseconds(1500));
  struct termios after {};
  // Read while the monitor still holds the master. Once it has gone the line is hung up, and
  // tcgetattr on the slave would fail.
  ASSERT_EQ(tcgetattr(rig.slave(), &after), 0);
  rig.StopMonitor();
  // The rig reports 130 both for an exit with that status and for a death by SIGINT (128 + 2). The
  // message checked next is what shows that qorpaper handled the signal itself.
  EXPECT_EQ(run.status, 130) << run.error_output;
  EXPECT_THAT(run.error_output, HasSubstr("qorpaper: interrupted: "));
  EXPECT_THAT(
      run.error_output,
      HasSubstr(" of 172 records went out; the loader is still waiting: press RS on the machine"));
  // Counted from the SIGINT, not from the start. Most of the load is still to come at that point,
  // so a program that finished sending first would be too late.
  EXPECT_LT(run.seconds_after_interrupt, 3.5);
  ExpectSettingsAsBefore(after, before);
  EXPECT_EQ(cfgetospeed(&after), B300);
}

// `output` also picks the format, by its ending: .pap for a tape, otherwise plain bytes. `size`
// counts from $0300.
struct ReceiveCase {
  const char* name;
  const char* output;
  std::size_t size;
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const ReceiveCase& row, std::ostream* out) { *out << row.name; }

class ReceiveTest : public testing::TestWithParam<ReceiveCase> {};

TEST_P(ReceiveTest, TheDumpedRangeEqualsTheImage) {
  const ReceiveCase& row = GetParam();
  LinkRig rig;
  const Bytes image = RandomBytes(row.size, 15);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", kFast, "--memory-in", rig.Path("memory.in"), "--memory-at", "0300"});
  const std::string last = formats::AddressText(static_cast<std::uint16_t>(0x0300 + row.size - 1));
  const Outcome run = rig.Qorpaper({"receive", "--port", rig.port(), "--baud", kFast, "--from",
                                    "$0300", "--to", last, rig.Path(row.output)});
  rig.StopMonitor();
  ASSERT_EQ(run.status, 0) << run.error_output;
  const Bytes written = testing_support::ReadFileBytes(rig.Path(row.output));
  if (std::string(row.output).ends_with(".pap")) {
    // Exactly the range, in the form to-tape writes.
    EXPECT_EQ(written,
              testing_support::BytesOf(tapelink::TapeOf(tapelink::ImageAt(0x0300, image))));
  } else {
    EXPECT_EQ(written, image);
  }
}

// 1000 bytes are 41 full records and 16 bytes, so the monitor dumps 42 records, 1008 bytes, and
// the last 8 must be cut. 960 is exactly 40 records, with nothing to cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveTest,
    testing::Values(ReceiveCase{"Binary", "image.bin", 1000},
                    // The monitor's whole records run past the range.
                    ReceiveCase{"TapeCut", "image.pap", 1000},
                    // Whole records: the tape as received, NULs and chatter left out.
                    ReceiveCase{"TapeAsReceived", "image.pap", 960},
                    // One byte past whole records: the end address is one after --to.
                    ReceiveCase{"OneByteIntoARecord", "image.bin", 25}),
    [](const testing::TestParamInfo<ReceiveCase>& info) { return info.param.name; });

// A plain TEST: it shares only the name with the fixture above and has no parameter. gtest lists
// the rows under Cases/ReceiveTest and this one under ReceiveTest.
TEST(ReceiveTest, AGarbledEchoOfATypedKeyIsAFailure) {
  LinkRig rig;
  // The second key of "17F7 " comes back as "6".
  rig.StartMonitor({"--baud", kFast, "--bad-key-echo", "2"});
  const Outcome run = rig.Qorpaper({"receive", "--port", rig.port(), "--baud", kFast, "--from",
                                    "$0300", "--to", "$0317", rig.Path("image.bin")});
  rig.StopMonitor();
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.error_output, HasSubstr("the monitor echoed \"6\" for \"7\""));
}

TEST(ReceiveTest, AFullDiskIsAWriteFailure) {
  LinkRig rig;
  testing_support::WithPrivateDevices(rig.Path(""), [&] {
    rig.StartMonitor({"--baud", kFast});
    const Outcome run = rig.Qorpaper({"receive", "--port", rig.port(), "--baud", kFast, "--from",
                                      "$0300", "--to", "$0317", rig.Path("full")});
    rig.StopMonitor();
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.error_output,
                testing::StartsWith("qorpaper: Error writing to file " + rig.Path("full")));
  });
}

// Without --from and --to the dump is started at the machine. It begins after 1.5 s, three times
// the 0.5 s timeout, so the timeout must not run while waiting for the first character.
TEST(ReceiveByHandTest, WaitsForAHandStartedDumpLongerThanTheTimeout) {
  LinkRig rig;
  const Bytes image = RandomBytes(24, 27);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", kFast, "--memory-in", rig.Path("memory.in"), "--memory-at", "0200",
                    "--dump-by-hand", "0200-0217", "--dump-after-ms", "1500"});
  const Outcome run = rig.Qorpaper(
      {"receive", "--port", rig.port(), "--baud", kFast, "--timeout", "0.5", rig.Path("hand.bin")});
  rig.StopMonitor();
  ASSERT_EQ(run.status, 0) << run.error_output;
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("hand.bin")), image);
}

TEST(ReceiveByHandTest, CapturesADumpStartedByHand) {
  LinkRig rig;
  const Bytes image = RandomBytes(48, 17);
  WriteFileBytes(rig.Path("memory.in"), image);
  rig.StartMonitor({"--baud", kFast, "--memory-in", rig.Path("memory.in"), "--memory-at", "0200",
                    "--dump-by-hand", "0200-022F"});
  const Outcome run =
      rig.Qorpaper({"receive", "--port", rig.port(), "--baud", kFast, rig.Path("hand.bin")});
  rig.StopMonitor();
  ASSERT_EQ(run.status, 0) << run.error_output;
  // No range was given on the command line, so the addresses in the message must come from the
  // dump: two records of 24 bytes, $0200 to $022F.
  EXPECT_THAT(run.error_output, HasSubstr("received $0200 to $022F (48 bytes)"));
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("hand.bin")), image);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWithStatus2AndSaysWhy) {
  LinkRig rig;
  std::vector<std::string> arguments = GetParam().arguments;
  // The subcommand must stay the first word, so the port goes in right after it. Each row
  // therefore needs at least one argument.
  arguments.insert(arguments.begin() + 1, {"--port", rig.port()});
  WriteFileBytes(rig.Path("prog.bin"), Bytes(10, 0xEA));
  // For send this is an existing, readable input, which leaves the row's own mistake as the only
  // one. For receive it is the output name.
  arguments.push_back(rig.Path("prog.bin"));
  // No monitor is started and the rig still holds the master, so nothing would answer on the line.
  // Status 2 marks a usage error, where failed transfers give 1.
  const Outcome run = rig.Qorpaper(arguments);
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.error_output, HasSubstr(GetParam().message));
}

// The dump rows turn on whole records and on an end address one after --to. For $FFFF that would
// be $10000, which does not fit in 16 bits. From $FFF0 a 24-byte record would reach $10007. The
// --verify row has the same limit: its 10 bytes end at $FFF9 and fit, but the dump that reads them
// back does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageTest,
    testing::Values(
        UsageCase{
            "StartOutOfRange", {"send", "-s", "$10000"}, "Number out of range, maximum 65535"},
        UsageCase{
            "XonXoffWithTheMonitor", {"send", "--flow", "xonxoff"}, "--flow xonxoff needs --raw"},
        UsageCase{"DumpToFFFF",
                  {"receive", "--from", "$FF00", "--to", "$FFFF"},
                  "cannot dump up to $FFFF"},
        UsageCase{"DumpRunsPastFFFF",
                  {"receive", "--from", "$FFF0", "--to", "$FFF8"},
                  "would run past $FFFF"},
        // The last record ends on $FFFF: the pointer wraps to $0000, below the end.
        UsageCase{"DumpEndsOnFFFF",
                  {"receive", "--from", "$FFE8", "--to", "$FFFE"},
                  "would run past $FFFF or end on it"},
        UsageCase{"VerifyRangeChecked",
                  {"send", "-s", "$FFF0", "--verify"},
                  "--verify: the monitor dumps whole records of 24 bytes"},
        UsageCase{"HalfARange", {"receive", "--from", "$0200"}, "--from and --to go together"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// Ports as a Windows machine lists them: the motherboard's COM1, an Intel
// AMT port and a Bluetooth port beside the adapter, which alone is USB.
const tapelink::PortInfo kBuiltIn{"COM1", "Communications Port (COM1)"};
const tapelink::PortInfo kAmt{"COM4", "Intel(R) Active Management Technology - SOL (COM4)"};
const tapelink::PortInfo kBluetooth{"COM5", "Standard Serial over Bluetooth link (COM5)"};
const tapelink::PortInfo kAdapter{"COM3", "USB Serial Port (COM3)", "0403:6001", "FTDI"};
const tapelink::PortInfo kSecondAdapter{"COM7", "USB-SERIAL CH340 (COM7)", "1a86:7523", "wch.cn"};

std::string RefusalOf(const std::vector<tapelink::PortInfo>& present) {
  try {
    tapelink::ChoosePort("", present);
  } catch (const tapelink::LinkUsageError& error) {
    return error.what();
  }
  return "chose " + tapelink::ChoosePort("", present);
}

TEST(ChoosePortTest, TakesTheNamedPortAsGiven) {
  EXPECT_EQ(tapelink::ChoosePort("/dev/ttyS4", {kAdapter, kBuiltIn}), "/dev/ttyS4");
  EXPECT_EQ(tapelink::ChoosePort("COM5", {kAdapter}), "COM5");
}

TEST(ChoosePortTest, ChoosesOnlyTheOneUsbAdapter) {
  EXPECT_EQ(tapelink::ChoosePort("", {kBuiltIn, kAmt, kAdapter, kBluetooth}), "COM3");
  EXPECT_EQ(tapelink::ChoosePort("", {{"/dev/ttyUSB0", "FT232R USB UART", "0403:6001", "FTDI"}}),
            "/dev/ttyUSB0");
}

TEST(ChoosePortTest, NeverChoosesAPortThatIsNotUsb) {
  // With the adapter unplugged, the Bluetooth port is not opened (it may hang).
  EXPECT_EQ(RefusalOf({kBluetooth}),
            "no USB serial port found; connect the adapter, or name one of these with --port:\n"
            "  COM5  Standard Serial over Bluetooth link");
  EXPECT_EQ(RefusalOf({kBuiltIn, kAmt}),
            "no USB serial port found; connect the adapter, or name one of these with --port:\n"
            "  COM1  Communications Port\n"
            "  COM4  Intel(R) Active Management Technology - SOL");
  // COM ports as Wine lists them: no description, nothing USB.
  EXPECT_EQ(RefusalOf({{"COM3", ""}, {"COM10", ""}}),
            "no USB serial port found; connect the adapter, or name one of these with --port:\n"
            "  COM3\n  COM10");
  EXPECT_EQ(RefusalOf({}), "no serial port found; connect the machine or name one with --port");
}

TEST(ChoosePortTest, ListsOnlyTheUsbAdaptersWhenThereAreSeveral) {
  EXPECT_EQ(RefusalOf({kAdapter, kBuiltIn, kSecondAdapter}),
            "several USB serial ports found; name one with --port:\n"
            "  COM3  USB Serial Port\n"
            "  COM7  USB-SERIAL CH340");
}

struct DevicePathCase {
  const char* port;
  const char* path;
};

TEST(WindowsDevicePathTest, EveryBareNameGoesToTheDeviceNamespace) {
  for (const auto& [port, path] : {
           DevicePathCase{"COM3", "\\\\.\\COM3"},
           DevicePathCase{"com10", "\\\\.\\com10"},
           // com0com's pairs, and other drivers' own names.
           DevicePathCase{"CNCA0", "\\\\.\\CNCA0"},
           DevicePathCase{"\\\\.\\COM10", "\\\\.\\COM10"},
           DevicePathCase{"\\\\?\\USB#VID_0403", "\\\\?\\USB#VID_0403"},
           DevicePathCase{"C:\\ports\\line", "C:\\ports\\line"},
           DevicePathCase{"Z:/dev/ttyS0", "Z:/dev/ttyS0"},
       })
    EXPECT_EQ(tapelink::WindowsDevicePath(port), path) << port;
}

}  // namespace
}  // namespace link_testing
