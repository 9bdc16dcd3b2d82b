// "-" for standard input and output, through pipes both ways; the NUL
// padding; and a binary image that is refused on a terminal.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "support/random_bytes.h"
#include "tests/tape/golden_tapes.h"
#include "tests/tape/tape_fixture.h"

namespace {

using cli_testing::CliFolder;
using cli_testing::Said;
using testing_support::kExample;
using testing_support::kExampleBytes;

std::string Image(std::size_t size) {
  return testing_support::TextOf(testing_support::RandomBytes(size, 65));
}

TEST(CliStreams, StandardInputAndOutputThroughPipesBothWays) {
  CliFolder folder;
  // Several 64 KiB blocks of tape, a pipe's worth of image more than once.
  const std::string image = Image(60000);
  folder.Write("prog.bin", image);
  const auto round = folder.Shell(
      "cat prog.bin | \"$Q\" to-tape -s 0 - - | tee prog.pap | \"$Q\" -v to-binary - - | cat "
      ">back.bin");
  EXPECT_EQ(round.status, 0);
  EXPECT_EQ(round.err, "Start address in - is 0000\nConverting to binary finished\n");
  EXPECT_EQ(folder.Read("back.bin"), image);
  EXPECT_EQ(folder.Run({"to-tape", "-s", "0", "prog.bin", "file.pap"}).status, 0);
  EXPECT_EQ(folder.Read("prog.pap"), folder.Read("file.pap"));
}

TEST(CliStreams, StandardInputRedirectedFromAFileHasItsSize) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  const auto run = folder.Shell("\"$Q\" to-tape - - <prog.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kExample);
}

TEST(CliStreams, AnEmptyPipeIsAnEmptyImage) {
  CliFolder folder;
  const auto run = folder.Shell("printf '' | \"$Q\" to-tape - out.pap");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Said({"Empty  BIN file, nothing to convert"}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.pap")));
  // The window's empty file.
  const auto partial = folder.Shell("printf '' | \"$Q\" to-tape --partial - out.pap");
  EXPECT_EQ(partial.err, Said({"Empty  BIN file, nothing to convert"}));
  EXPECT_EQ(folder.Read("out.pap"), "");
}

TEST(CliStreams, MessagesComeAfterTheBytesBeforeThem) {
  CliFolder folder;
  folder.Write("bad.pap", ";030200A90060010F\r\n;0000010001");
  const auto run = folder.Shell("\"$Q\" to-binary bad.pap - | od -An -tx1 >&2");
  EXPECT_EQ(run.err, Said({"Checksum error in bad.pap"}) + " a9 00 60\n");
}

TEST(CliNulls, AfterEachRecordsLineEndAndNotAfterTheEndRecord) {
  CliFolder folder;
  const std::string image = Image(25);
  folder.Write("prog.bin", image);
  for (const int nulls : {0, 1, 3, 255}) {
    SCOPED_TRACE(nulls);
    const auto run =
        folder.Run({"to-tape", "--nulls", std::to_string(nulls), "prog.bin", "prog.pap"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    folder.Run({"to-tape", "prog.bin", "plain.pap"});
    std::string expected = folder.Read("plain.pap");
    const std::string pad(static_cast<std::size_t>(nulls), '\0');
    for (auto at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 1)) {
      expected.insert(at + 1, pad);
    }
    EXPECT_EQ(folder.Read("prog.pap"), expected);
    EXPECT_EQ(folder.Run({"to-binary", "prog.pap", "back.bin"}).status, 0);
    EXPECT_EQ(folder.Read("back.bin"), image);
  }
}

// `script` gives the program a terminal as its standard output.
TEST(CliTerminal, ABinaryImageIsRefusedThereAndATapeIsNot) {
  CliFolder folder;
  folder.Write("prog.pap", kExample);
  folder.Write("prog.bin", kExampleBytes);
  const auto binary = folder.Shell("script -qec '\"$Q\" to-binary prog.pap -' /dev/null");
  EXPECT_EQ(binary.status, 2);
  EXPECT_TRUE(binary.out.starts_with("qorpaper: a binary image is not written to a terminal"))
      << binary.out;
  const auto text = folder.Shell("script -qec '\"$Q\" to-tape prog.bin -' /dev/null");
  EXPECT_EQ(text.status, 0);
  // The terminal turns each LF into CR LF.
  EXPECT_EQ(text.out, ";030200A90060010E\r\r\n;0000010001");
}

}  // namespace
