// --strict on each command that reads a papertape into a file: the form it
// refuses stops the command before anything is written, so an OUTPUT that
// was there stays as it was and none is made where there was none. Without
// it the same tape is written after its one warning, and a papertape
// written from it has the KIM-1's whole end record.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"

namespace {

using namespace std::string_literals;
using cli_testing::CliFolder;
using cli_testing::Said;

const std::string kBareEndTape = ";030200A90060010E\r\n;00\r\n";
const std::string kBareEndWarning =
    "bare.pap:2:1: record 2: end record: a bare ;00, its record count and checksum left out; a "
    "KIM-1 reads the next 8 characters in their place: it waits until they come, and answers KIM "
    "only if none is a hex digit; qorpaper writes a whole one";
const std::string kEarlier = "an earlier output";
const std::string kProgram = "\xA9\x00\x60"s;  // LDA #0, RTS

struct StrictCase {
  const char* name;
  std::string command;
  std::string output;
  std::string written;  // exactly, without --strict; empty: any bytes read back to kProgram
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

const StrictCase kCases[] = {
    {"ConvertToBinary", "convert", "out.bin", kProgram},
    {"ConvertToATape", "convert", "out.pap", ";030200A90060010E\r\n;0000010001"},
    {"ToAudio", "to-audio", "out.wav", ""},
    {"ToAudioKim", "to-audio", "out.kim", ""},
};

class CliStrict : public testing::TestWithParam<StrictCase> {};

TEST_P(CliStrict, RefusesBeforeAnythingIsWritten) {
  const StrictCase& c = GetParam();
  for (const bool output_was_there : {false, true}) {
    SCOPED_TRACE(output_was_there ? "an earlier output" : "no output yet");
    CliFolder folder;
    folder.Write("bare.pap", kBareEndTape);
    if (output_was_there) folder.Write(c.output, kEarlier);
    const auto run = folder.Run({c.command, "--strict", "bare.pap", c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Said({kBareEndWarning + "; --strict refuses it"}));
    EXPECT_EQ(run.out, "");
    if (output_was_there) {
      EXPECT_EQ(folder.Read(c.output), kEarlier);
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder.Path(c.output)));
    }
  }
}

TEST_P(CliStrict, WithoutItWritesAfterTheOneWarning) {
  const StrictCase& c = GetParam();
  CliFolder folder;
  folder.Write("bare.pap", kBareEndTape);
  folder.Write(c.output, kEarlier);
  const auto run = folder.Run({c.command, "bare.pap", c.output});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, Said({kBareEndWarning}));
  if (!c.written.empty()) {
    EXPECT_EQ(folder.Read(c.output), c.written);
  }
  // What was written holds the tape's program, whatever its format.
  ASSERT_EQ(folder.Run({"convert", c.output, "back.bin"}).status, 0);
  EXPECT_EQ(folder.Read("back.bin"), kProgram);
}

INSTANTIATE_TEST_SUITE_P(Commands, CliStrict, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
