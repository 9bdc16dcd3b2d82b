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

// What was read of it before the program started is not the image's.
TEST(CliStreams, StandardInputReadIntoBeforeStartsWhereItWas) {
  CliFolder folder;
  folder.Write("four.bin", "\x55" + kExampleBytes);
  const auto run =
      folder.Shell("(dd bs=1 count=1 of=first.bin status=none; \"$Q\" to-tape - -) <four.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, kExample);
}

// An image must fit between its start address and $FFFF; from a stream only
// one byte more than fits is read, so an endless one ends too.
TEST(CliStreams, StandardInputBeyondTheTopIsRefusedAndNothingWritten) {
  CliFolder folder;
  const auto endless = folder.Shell("\"$Q\" to-tape - out.pap </dev/zero");
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, Said({"standard input holds more than 65024 bytes, but only 65024 bytes "
                               "fit from $0200 to $FFFF."}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.pap")));
  const auto full = folder.Shell("head -c 65536 /dev/zero | \"$Q\" to-tape -s 0 - out.pap");
  EXPECT_EQ(full.status, 0);
  EXPECT_EQ(full.err, "");
  EXPECT_EQ(folder.Run({"check", "out.pap"}).out,
            "out.pap: $0000-$FFFF, 65536 bytes, 2731 records\n");
}

// Messages name "-" as the stream it stands for, with the system's reason.
TEST(CliStreams, StandardStreamsAreNamedInMessages) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  std::filesystem::create_directory(folder.Path("adir"));
  const auto folder_in = folder.Shell("\"$Q\" to-binary - out.bin <adir");
  EXPECT_EQ(folder_in.status, 1);
  EXPECT_EQ(folder_in.err, Said({"Error opening file standard input: Is a directory"}));
  cli_testing::WithDevicesIn(folder, [&] {
    const auto full_out = folder.Shell("\"$Q\" to-tape prog.bin - >full");
    EXPECT_EQ(full_out.status, 1);
    EXPECT_EQ(full_out.err,
              Said({"Error writing to file standard output: No space left on device"}));
  });
}

// With standard error closed, the output would get its descriptor, and a
// message shown while it is open (a bad pair, read on as 0) would go into it.
TEST(CliStreams, AClosedStandardErrorIsNotTheOutput) {
  CliFolder folder;
  folder.Write("hex.pap", ";010200G00003\r\n;0000010001");
  // --partial keeps the output of the failure, and so whatever went into it.
  const auto run = folder.Shell("\"$Q\" to-binary --partial - out.bin <hex.pap 2>&-");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(folder.Read("out.bin"), std::string(1, '\0'));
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

// `script` gives the program a terminal as its standard output; its record
// of the session goes to the test's folder, not to a device of the machine.
TEST(CliTerminal, ABinaryImageIsRefusedThereAndATapeIsNot) {
  CliFolder folder;
  folder.Write("prog.pap", kExample);
  folder.Write("prog.bin", kExampleBytes);
  // Only standard output is the terminal: the test is made on it alone.
  const auto binary =
      folder.Shell("script -qec '\"$Q\" to-binary prog.pap - </dev/null 2>err.txt' typescript.txt");
  EXPECT_EQ(binary.status, 2);
  EXPECT_EQ(binary.out, "");
  EXPECT_TRUE(
      folder.Read("err.txt").starts_with("qorpaper: a binary image is not written to a terminal"))
      << folder.Read("err.txt");
  const auto text = folder.Shell("script -qec '\"$Q\" to-tape prog.bin -' typescript.txt");
  EXPECT_EQ(text.status, 0);
  // The terminal turns each LF into CR LF.
  EXPECT_EQ(text.out, ";030200A90060010E\r\r\n;0000010001");
}

}  // namespace
