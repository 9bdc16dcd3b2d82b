#include <gtest/gtest.h>

#include "golden_tapes.h"
#include "support/failing_channel.h"
#include "tape/posix_byte_channel.h"
#include "tape/tape_to_binary.h"
#include "tape_fixture.h"

namespace {

using testing_support::kBinPath;
using testing_support::kExample;
using testing_support::kExampleBytes;
using testing_support::kPapPath;
using testing_support::ReadTape;
using testing_support::TapeCase;
using Lines = std::vector<std::string>;

const std::string kReadError = "Error reading or invalid character in file " + kPapPath;

class TapeToBinaryCases : public ::testing::TestWithParam<TapeCase> {};

TEST_P(TapeToBinaryCases, LeavesTheseBytesMessagesAndLines) {
  const TapeCase& c = GetParam();
  const auto outcome = ReadTape(c.tape);
  EXPECT_EQ(outcome.output, c.binary);
  EXPECT_EQ(outcome.messages, c.messages);
  EXPECT_EQ(outcome.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(Tapes, TapeToBinaryCases, ::testing::ValuesIn(testing_support::TapeCases()),
    [](const auto& info) { return std::string(info.param.name); });

// A tape that ends anywhere inside the worked example: one message, and the
// data bytes whose both digits were read are in the binary file.
TEST(TapeToBinary, TapeEndingAtEveryPositionGivesOneMessage) {
  for (std::size_t length = 0; length < kExample.size(); ++length) {
    SCOPED_TRACE(length);
    const auto outcome = ReadTape(kExample.substr(0, length));
    EXPECT_EQ(outcome.messages, Lines{kReadError});
    EXPECT_TRUE(outcome.log.empty());
    // Data pair i ends at character 8 + 2i.
    std::size_t written = 0;
    while (written < 3 && length >= 9 + 2 * written) ++written;
    EXPECT_EQ(outcome.output, kExampleBytes.substr(0, written));
  }
}

TEST(TapeToBinary, ReadFailureAtEveryByteGivesOneMessage) {
  for (std::int64_t n = 1; n <= static_cast<std::int64_t>(kExample.size()); ++n) {
    SCOPED_TRACE(n);
    tape::MemoryFiles files{{kPapPath, testing_support::BytesOf(kExample)}};
    tape::MemoryByteChannel tape_file(files), binary(files);
    testing_support::FailingChannel papertape(tape_file, n, 0);
    const auto outcome = testing_support::ReadTapeThrough(papertape, binary, files);
    EXPECT_EQ(outcome.messages, Lines{kReadError});
    EXPECT_EQ(outcome.output, ReadTape(kExample.substr(0, n - 1)).output);
  }
}

TEST(TapeToBinary, WriteFailureAtEveryByteKeepsTheBytesBefore) {
  for (std::int64_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    tape::MemoryFiles files{{kPapPath, testing_support::BytesOf(kExample)}};
    tape::MemoryByteChannel papertape(files), binary_file(files);
    testing_support::FailingChannel binary(binary_file, 0, n);
    const auto outcome = testing_support::ReadTapeThrough(papertape, binary, files);
    EXPECT_EQ(outcome.messages, Lines{"Error writing to file " + kBinPath});
    EXPECT_EQ(outcome.output, kExampleBytes.substr(0, static_cast<std::size_t>(n - 1)));
    EXPECT_TRUE(outcome.log.empty());
  }
}

TEST(TapeToBinary, MissingTapeLeavesAnExistingBinaryAlone) {
  tape::MemoryFiles files{{kBinPath, testing_support::BytesOf("old image")}};
  tape::MemoryByteChannel papertape(files), binary(files);
  const auto outcome = testing_support::ReadTapeThrough(papertape, binary, files);
  EXPECT_EQ(outcome.messages, Lines{"Error opening file " + kPapPath});
  EXPECT_EQ(outcome.output, "old image");
  EXPECT_TRUE(outcome.log.empty());
}

TEST(TapeToBinary, BinaryThatCannotBeCreatedGivesTheSystemsErrorNumber) {
  testing_support::TempDir dir;
  const std::string in = dir.Path("in.pap");
  testing_support::WriteFileBytes(in, testing_support::BytesOf(kExample));
  const struct { std::string out; int error; } cases[] = {
      {dir.Path("missing/out.bin"), ENOENT}, {dir.root().string(), EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    tape::PosixByteChannel papertape, binary;
    testing_support::RecordingReporter reporter;
    tape::ConvertTapeToBinary({in, c.out}, papertape, binary, reporter);
    EXPECT_EQ(reporter.messages,
              Lines{"Error " + std::to_string(c.error) + " opening file " + c.out});
    EXPECT_FALSE(papertape.IsOpen());
    EXPECT_TRUE(reporter.log.empty());
  }
}

TEST(TapeToBinary, SignificantCharactersAreTheMarkDigitsAndUpperCaseLetters) {
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    const bool expected = c == ';' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    EXPECT_EQ(tape::IsSignificantChar(static_cast<std::uint8_t>(c)), expected);
  }
}

}  // namespace
