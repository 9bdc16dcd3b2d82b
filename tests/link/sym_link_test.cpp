// send, receive and --verify against the simulated SYM-1 monitor
// (sym1_monitor_model.h, its facts checked in sym1_monitor_model_test.cpp),
// the real program over pseudo-terminals at 300, 1200, 2400 and 4800 baud;
// and --machine auto against each simulated monitor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formats/format_table.h"
#include "link/image.h"
#include "link/link_failure.h"
#include "link/sym_dialogue.h"
#include "link_rig.h"
#include "support/random_bytes.h"

namespace link_testing {
namespace {

using testing::HasSubstr;
using testing_support::RandomBytes;
using testing_support::WriteFileBytes;

// The loader's longest time after a character at 4800 baud, estimated from
// its code (docs/sym1.md, "Timing"): 600 us.
const std::string kLoaderBusyUs = "600";

std::vector<std::string> OnSym(const LinkRig& rig, int baud, std::vector<std::string> arguments) {
  return rig.OnMachine("sym1", baud, std::move(arguments));
}

class SymTransferTest : public testing::TestWithParam<int> {};

// 40 bytes: records of 16, 16 and 8 and the end record's ;00, from a reset
// (q logs it on).
TEST_P(SymTransferTest, SendVerifiedThenReceive) {
  const int baud = GetParam();
  LinkRig rig;
  const Bytes image = RandomBytes(40, 51);
  WriteFileBytes(rig.Path("prog.bin"), image);
  rig.StartMonitor({"--baud", std::to_string(baud), "--char-busy-us", kLoaderBusyUs},
                   SYM1_MONITOR_SIM);
  const Outcome sent =
      rig.Qorpaper(OnSym(rig, baud, {"send", "-s", "$0300", "--verify", rig.Path("prog.bin")}));
  const Outcome received = rig.Qorpaper(
      OnSym(rig, baud, {"receive", "--from", "$0304", "--to", "$0323", rig.Path("back.bin")}));
  rig.StopMonitor();
  EXPECT_EQ(sent.status, 0) << sent.error_output;
  EXPECT_THAT(sent.error_output, HasSubstr("loaded 40 bytes, $0300 to $0327, in 4 records"));
  EXPECT_THAT(sent.error_output, HasSubstr("; verified"));
  EXPECT_EQ(rig.Memory(0x0300, image.size()), image);
  ASSERT_EQ(received.status, 0) << received.error_output;
  EXPECT_THAT(received.error_output, testing::Not(HasSubstr("WARNING")));
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("back.bin")),
            Bytes(image.begin() + 4, image.begin() + 36));
  // Logged on already, receive's q is an unknown command, answered ER 51.
  EXPECT_EQ(rig.MonitorLog(), "logged on\nload ok\nER 51\n");
}

INSTANTIATE_TEST_SUITE_P(Rates, SymTransferTest, testing::Values(300, 1200, 2400, 4800));

// A record its loader takes as bad is counted and the load goes on: the
// answer ER 10 is a failure that names the count.
TEST(SymTransferTest, ABadRecordIsReportedInItsWords) {
  LinkRig rig;
  const Bytes image = RandomBytes(40, 52);
  WriteFileBytes(rig.Path("prog.bin"), image);
  // The 20th character the loader takes: a digit of record 1's data.
  rig.StartMonitor({"--baud", "4800", "--misread", "20"}, SYM1_MONITOR_SIM);
  const Outcome sent =
      rig.Qorpaper(OnSym(rig, 4800, {"send", "-s", "$0300", rig.Path("prog.bin")}));
  rig.StopMonitor();
  EXPECT_EQ(sent.status, 1);
  EXPECT_THAT(sent.error_output,
              HasSubstr("the SYM-1 answered ER 10 after the load: 1 records with a bad checksum"));
}

// What comes after the end record: the prompt alone is a good load; ER and
// two hex digits the loader's count; ER with anything else an error whose
// count the line garbled, never a success and never a crash.
struct LoadAnswerCase {
  const char* name;
  std::string answer;
  std::string failure;  // empty: a good load
};

class SymLoadAnswerTest : public testing::TestWithParam<LoadAnswerCase> {};

TEST_P(SymLoadAnswerTest, IsTakenForWhatItSays) {
  const LoadAnswerCase& c = GetParam();
  if (c.failure.empty()) {
    EXPECT_NO_THROW(tapelink::CheckSymLoadAnswer(c.answer, 3));
    return;
  }
  EXPECT_THAT([&] { tapelink::CheckSymLoadAnswer(c.answer, 3); },
              testing::ThrowsMessage<tapelink::LinkFailure>(HasSubstr(c.failure)));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SymLoadAnswerTest,
    testing::Values(
        LoadAnswerCase{"ThePrompt", "\r\n.", ""},
        LoadAnswerCase{"ACount", "\r\nER 21\r\n.",
                       "answered ER 21 after the load: 2 records with a bad checksum or a "
                       "character that is no hex digit, 1 bytes that did not read back (its "
                       "loader goes on past them; 3 records were sent)"},
        LoadAnswerCase{"AGarbledCountThenThePrompt", "\r\nER 1\x7F\r\n.",
                       "an error whose count the line garbled; check the baud rate"},
        LoadAnswerCase{"ACountCutOff", "\r\nER 1", "an error whose count the line garbled"},
        LoadAnswerCase{"NoPrompt", "\r\n?",
                       "answered the load with \"<CR><LF>?\", not with "
                       "its prompt"}),
    [](const testing::TestParamInfo<LoadAnswerCase>& info) { return info.param.name; });

// receive reads the dump in the --dialect asked: the SYM-1's bare ;00,
// read as a KIM-1's tape, is warned of, and --strict refuses it with the
// output left as it was; without it the tape is written in the KIM-1's
// form.
TEST(SymTransferTest, ADumpReadAsAKim1TapeWarnsOfItsBareEndAndStrictRefusesIt) {
  LinkRig rig;
  WriteFileBytes(rig.Path("back.pap"), Bytes{0x42});
  rig.StartMonitor({"--baud", "4800", "--logged-on"}, SYM1_MONITOR_SIM);
  const std::vector<std::string> dump = {"receive", "--dialect", "kim",  "--from",
                                         "$0300",   "--to",      "$031F"};
  auto with = [&](std::vector<std::string> extra, const std::string& output) {
    std::vector<std::string> arguments = dump;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back(rig.Path(output));
    return rig.Qorpaper(OnSym(rig, 4800, arguments));
  };
  const Outcome strict = with({"--strict"}, "back.pap");
  const Outcome lenient = with({}, "new.pap");
  rig.StopMonitor();
  const std::string bare_end =
      "the monitor's dump:3:1: record 3: end record: a bare ;00, its record count and checksum "
      "left out; a KIM-1 reads the next 8 characters in their place";
  EXPECT_EQ(strict.status, 1);
  EXPECT_THAT(strict.error_output, HasSubstr(bare_end));
  EXPECT_THAT(strict.error_output, HasSubstr("; --strict refuses it"));
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("back.pap")), Bytes{0x42});
  ASSERT_EQ(lenient.status, 0) << lenient.error_output;
  EXPECT_THAT(lenient.error_output, HasSubstr(bare_end));
  EXPECT_EQ(testing_support::ReadFileBytes(rig.Path("new.pap")),
            formats::FormatByName("pap")->make_writer({})->Write(
                tapelink::ImageAt(0x0300, rig.Memory(0x0300, 32))));
}

// --machine auto: q, then RUBOUT, and the one row whose answer it is.
struct AutoCase {
  const char* name;
  const char* program;
  std::vector<std::string> options;
  const char* title;
};

void PrintTo(const AutoCase& row, std::ostream* out) { *out << row.name; }

class AutoTest : public testing::TestWithParam<AutoCase> {};

TEST_P(AutoTest, PicksTheMachineThatAnswers) {
  const AutoCase& row = GetParam();
  LinkRig rig;
  WriteFileBytes(rig.Path("prog.bin"), RandomBytes(20, 53));
  std::vector<std::string> options{"--baud", "4800"};
  options.insert(options.end(), row.options.begin(), row.options.end());
  rig.StartMonitor(options, row.program);
  const Outcome sent =
      rig.Qorpaper({"send", "--port", rig.port(), "--baud", "4800", "--machine", "auto",
                    "--timeout", "5", "-s", "$0300", rig.Path("prog.bin")});
  rig.StopMonitor();
  EXPECT_EQ(sent.status, 0) << sent.error_output;
  EXPECT_THAT(sent.error_output, HasSubstr(std::string("(--machine auto: ") + row.title + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, AutoTest,
    testing::Values(AutoCase{"Kim1AfterReset", KIM_MONITOR_SIM, {}, "KIM-1"},
                    AutoCase{"Aim65AfterReset", AIM_MONITOR_SIM, {}, "AIM-65"},
                    AutoCase{"Aim65AtItsPrompt", AIM_MONITOR_SIM, {"--at-prompt"}, "AIM-65"},
                    AutoCase{"Sym1AfterReset", SYM1_MONITOR_SIM, {}, "SYM-1"},
                    AutoCase{"Sym1LoggedOn", SYM1_MONITOR_SIM, {"--logged-on"}, "SYM-1"}),
    [](const testing::TestParamInfo<AutoCase>& info) { return info.param.name; });

}  // namespace
}  // namespace link_testing
