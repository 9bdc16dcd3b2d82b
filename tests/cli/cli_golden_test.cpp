// The golden tapes of the converters' own tests, through the built program:
// the same bytes, messages and log lines as the window, both ways, by the
// direct subcommands and by convert. After a failure the window's bytes are
// what --partial keeps; without it no output is made.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "tape/hex_writer.h"
#include "tests/tape/golden_tapes.h"
#include "tests/tape/tape_fixture.h"

namespace {

using cli_testing::CliFolder;
using cli_testing::Said;
using testing_support::GoldenCase;
using testing_support::kPapPath;
using testing_support::Lines;
using testing_support::TapeCase;
using testing_support::TextOf;

// The reader's texts name kPapPath; here the tape is "prog.pap".
std::string Renamed(std::string text) {
  for (auto at = text.find(kPapPath); at != std::string::npos; at = text.find(kPapPath, at)) {
    text.replace(at, kPapPath.size(), "prog.pap");
  }
  return text;
}

std::string LogLines(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += Renamed(line) + "\n";
  return text;
}

class CliWritesGoldenTapes : public testing::TestWithParam<GoldenCase> {};

TEST_P(CliWritesGoldenTapes, ToTapeAndConvertWriteTheseExactBytes) {
  const GoldenCase& c = GetParam();
  CliFolder folder;
  folder.Write("prog.bin", TextOf(c.image));
  const std::string start = "$" + tape::WordToHex(c.start);
  // The window writes an image past $FFFF on at $0000; the command line
  // refuses it before it writes anything.
  const auto room = static_cast<std::size_t>(0x10000 - c.start);
  if (c.image.size() > room) {
    const std::string refused =
        Said({"prog.bin holds " + std::to_string(c.image.size()) + " bytes, but only " +
              std::to_string(room) + " bytes fit from " + start + " to $FFFF."});
    for (const std::string command : {"to-tape", "convert"}) {
      SCOPED_TRACE(command);
      const auto run = folder.Run({command, "-s", start, "prog.bin", "prog.pap"});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, refused);
      EXPECT_FALSE(std::filesystem::exists(folder.Path("prog.pap")));
    }
    return;
  }

  const auto to_tape = folder.Run({"-v", "to-tape", "-s", start, "prog.bin", "prog.pap"});
  EXPECT_EQ(to_tape.status, 0);
  EXPECT_EQ(to_tape.err, "Converting to papertape\nConverting to papertape finished\n");
  EXPECT_EQ(folder.Read("prog.pap"), c.tape);

  const auto convert = folder.Run({"convert", "--start", start, "prog.bin", "conv.pap"});
  EXPECT_EQ(convert.status, 0);
  EXPECT_EQ(convert.err, "");
  EXPECT_EQ(folder.Read("conv.pap"), c.tape);
}

INSTANTIATE_TEST_SUITE_P(Golden, CliWritesGoldenTapes,
                         testing::ValuesIn(testing_support::GoldenTapes()),
                         [](const auto& info) { return std::string(info.param.name); });

class CliReadsGoldenTapes : public testing::TestWithParam<TapeCase> {};

TEST_P(CliReadsGoldenTapes, ToBinaryAndConvertLeaveTheseBytesMessagesAndLines) {
  const TapeCase& c = GetParam();
  CliFolder folder;
  folder.Write("prog.pap", c.tape);
  Lines messages;
  for (const auto& message : c.messages) messages.push_back(Renamed(message));
  const int status = messages.empty() ? 0 : 1;

  for (const bool partial : {false, true}) {
    SCOPED_TRACE(partial ? "--partial" : "without --partial");
    const std::vector<std::string> keep = partial ? std::vector<std::string>{"--partial"}
                                                  : std::vector<std::string>{};
    const auto made = [&](const std::string& name) {
      if (partial || status == 0) {
        EXPECT_EQ(folder.Read(name), c.binary);
      } else {
        EXPECT_FALSE(std::filesystem::exists(folder.Path(name))) << name;
      }
      std::filesystem::remove(folder.Path(name));
    };
    std::vector<std::string> args{"to-binary", "prog.pap", "prog.bin", "--verbose"};
    args.insert(args.end(), keep.begin(), keep.end());
    const auto to_binary = folder.Run(args);
    EXPECT_EQ(to_binary.status, status);
    EXPECT_EQ(to_binary.err, Said(messages) + LogLines(c.log));
    made("prog.bin");

    args = {"-v", "convert", "prog.pap", "conv.bin"};
    args.insert(args.end(), keep.begin(), keep.end());
    const auto convert = folder.Run(args);
    EXPECT_EQ(convert.status, status);
    EXPECT_EQ(convert.err, LogLines({"Input file is prog.pap", "Input type set to Papertape",
                                     "Output fileconv.bin", "Output type set to Binary"}) +
                               Said(messages) + LogLines(c.log));
    made("conv.bin");
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, CliReadsGoldenTapes,
                         testing::ValuesIn(testing_support::TapeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
