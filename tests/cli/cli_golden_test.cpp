// The golden tapes of the converters' own tests, through the built program:
// the same bytes, messages and log lines as the window, both ways, by the
// direct subcommands and by convert where it writes what they write. After
// a failure the window's bytes are what --partial keeps; without it no
// output is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cli_runner.h"
#include "formats/address_text.h"
#include "formats/hex_text.h"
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

// The golden tapes that convert takes, with a warning or none, where the
// window refuses them: what it says and what it writes.
struct Tolerated {
  std::string err;
  std::string binary;
};
const std::map<std::string, Tolerated> kToleratedByConvert = {
    {"UpperCaseLineBeforeTheFirstRecord", {"", testing_support::kExampleBytes}},
    {"WrongRecordCount",
     {Said({"prog.pap:2:1: record 2: end record: it counts 2 records, itself among them, as an "
            "AIM-65 writes it, or one record was lost; a KIM-1 never checks the count and loads "
            "the tape as it is"}),
      std::string(1, '\0')}},
};

// The window reads on past $FFFF where the first record takes it; every
// format's reader refuses that. The start is in the window's log.
bool RunsPastTheTop(const TapeCase& c) {
  const std::string said = "Start address in " + kPapPath + " is ";
  for (const std::string& line : c.log) {
    if (line.starts_with(said)) {
      return std::stoi(line.substr(said.size()), nullptr, 16) + c.binary.size() > 0x10000;
    }
  }
  return false;
}

class CliWritesGoldenTapes : public testing::TestWithParam<GoldenCase> {};

TEST_P(CliWritesGoldenTapes, ToTapeAndConvertWriteTheseExactBytes) {
  const GoldenCase& c = GetParam();
  CliFolder folder;
  folder.Write("prog.bin", TextOf(c.image));
  const std::string start = "$" + formats::WordToHex(c.start);
  // The window writes an image past $FFFF on at $0000; the command line
  // refuses it before it writes anything.
  const auto room = static_cast<std::size_t>(0x10000 - c.start);
  if (c.image.size() > room) {
    const std::string refused =
        Said({"prog.bin holds " + std::to_string(c.image.size()) + " bytes, but only " +
              std::to_string(room) + " bytes fit from " + start + " to $FFFF."});
    const auto to_tape = folder.Run({"to-tape", "-s", start, "prog.bin", "prog.pap"});
    EXPECT_EQ(to_tape.status, 1);
    EXPECT_EQ(to_tape.err, refused);
    // convert names the bytes that would run off the top.
    const auto convert = folder.Run({"convert", "-s", start, "prog.bin", "prog.pap"});
    EXPECT_EQ(convert.status, 1);
    EXPECT_EQ(convert.err,
              Said({"prog.bin: " + formats::RangeText(c.start, c.start + c.image.size() - 1) +
                    " runs past $FFFF"}));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("prog.pap")));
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
    const std::vector<std::string> keep =
        partial ? std::vector<std::string>{"--partial"} : std::vector<std::string>{};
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
  }

  // convert reads the tape with the format's own reader, which takes every
  // tape the window takes whole, and refuses the rest with one located
  // message before it writes anything.
  const auto convert = folder.Run({"convert", "prog.pap", "conv.bin"});
  // What the window refuses and a KIM-1's loader takes: a title line before
  // the tape, an end record counted as an AIM-65 counts it.
  if (const auto tolerated = kToleratedByConvert.find(c.name);
      tolerated != kToleratedByConvert.end()) {
    EXPECT_EQ(convert.status, 0);
    EXPECT_EQ(convert.err, tolerated->second.err);
    EXPECT_EQ(folder.Read("conv.bin"), tolerated->second.binary);
    return;
  }
  const bool taken_whole = messages.empty();
  if (taken_whole && !c.binary.empty() && !RunsPastTheTop(c)) {
    EXPECT_EQ(convert.status, 0);
    EXPECT_EQ(convert.err, "");
    EXPECT_EQ(folder.Read("conv.bin"), c.binary);
    return;
  }
  EXPECT_EQ(convert.status, 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("conv.bin")));
  if (taken_whole && c.binary.empty()) {
    EXPECT_EQ(convert.err, Said({"prog.pap holds no data, nothing to convert"}));
  } else if (!convert.err.ends_with(" is empty; give --fill BYTE\n")) {
    // One message, located where the reader stopped.
    EXPECT_TRUE(convert.err.starts_with("qorpaper: prog.pap:")) << convert.err;
    EXPECT_EQ(convert.err.find('\n'), convert.err.size() - 1) << convert.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, CliReadsGoldenTapes,
                         testing::ValuesIn(testing_support::TapeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
