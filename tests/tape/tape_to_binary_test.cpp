#include <gtest/gtest.h>

#include "support/failing_channel.h"
#include "tape/posix_byte_channel.h"
#include "tape/tape_to_binary.h"
#include "tape_fixture.h"

namespace {

using testing_support::kBinPath;
using testing_support::kPapPath;
using testing_support::ReadTape;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

const std::string kExample = ";030200A90060010E\r\n;0000010001";
const std::string kExampleBytes = "\xA9\x00\x60"s;

const std::string kNonHex = "Invalid non-hex character in file " + kPapPath;
const std::string kReadError = "Error reading or invalid character in file " + kPapPath;

Lines Finished(const std::string& address) {
  return {"Start address in " + kPapPath + " is " + address, "Converting to binary finished"};
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct TapeCase {
  const char* name;
  std::string tape;
  std::string binary;
  Lines messages;
  Lines log;
};

void PrintTo(const TapeCase& c, std::ostream* os) { *os << c.name; }

class TapeToBinaryCases : public ::testing::TestWithParam<TapeCase> {};

TEST_P(TapeToBinaryCases, LeavesTheseBytesMessagesAndLines) {
  const TapeCase& c = GetParam();
  const auto outcome = ReadTape(c.tape);
  EXPECT_EQ(outcome.output, c.binary);
  EXPECT_EQ(outcome.messages, c.messages);
  EXPECT_EQ(outcome.log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Tapes, TapeToBinaryCases,
    ::testing::Values(
        TapeCase{"WorkedExample", kExample, kExampleBytes, {}, Finished("0200")},
        TapeCase{"EndRecordAlone", ";0000000000", "", {}, Finished("0000")},
        TapeCase{"RecordSpreadOverLines", ";03 0200\r\n A9 00 60 \r\n010E\r\n;0000010001",
                 kExampleBytes, {}, Finished("0200")},
        TapeCase{"FillerBetweenTheDigitsOfAPair", ";0\t3\x80" "02!00A9,00 60-01.0E\n;0000010001",
                 kExampleBytes, {}, Finished("0200")},
        TapeCase{"LowerCaseIsFillerAndShiftsThePairs", ";030200a90060010e\r\n;0000010001",
                 "\x90\x06\x00"s, {kNonHex, "Checksum error in " + kPapPath}, {}},
        TapeCase{"BadCountPairIsReadAsEndRecord", ";G10200A90060010E\r\n;0000010001", "",
                 {kNonHex, "Error in number of records in papertape"}, {}},
        TapeCase{"LowerCaseLineBeforeTheFirstRecord", "prog\r\n" + kExample, kExampleBytes, {},
                 Finished("0200")},
        TapeCase{"UpperCaseLineBeforeTheFirstRecord", "PROG\r\n" + kExample, "",
                 {"Record start expected in papertape"}, {}},
        TapeCase{"NothingAfterTheEndRecordIsRead", kExample + "\r\nXYZ;;;", kExampleBytes, {},
                 Finished("0200")},
        TapeCase{"SurplusCharactersAfterARecord", ";010200000003X\r\n;0000010001",
                 std::string(1, '\0'), {"Record start expected in papertape"}, {}},
        TapeCase{"AddressBreakAtTheSecondRecord",
                 ";010200000003\r\n;010205000008\r\n;0000020002", std::string(1, '\0'),
                 {"No continous start address in line 1"}, {}},
        TapeCase{"AddressBreakAtTheThirdRecord",
                 ";010200000003\r\n;010201000004\r\n;010203000006\r\n;0000030003",
                 std::string(2, '\0'), {"No continous start address in line 2"}, {}},
        // 0x18 + 0xFF + 0xF0 = 0x0207: next address is $10008, not $0008.
        TapeCase{"NoWrapAroundTheAddressSpace",
                 ";18FFF0" + Repeat("00", 24) + "0207\r\n;080008" + Repeat("00", 8) +
                     "0010\r\n;0000020002",
                 std::string(24, '\0'), {"No continous start address in line 1"}, {}},
        TapeCase{"WrongRecordCount", ";010200000003\r\n;0000020002", std::string(1, '\0'),
                 {"Error in number of records in papertape"}, {}},
        TapeCase{"RecordCountIsTestedBeforeTheEndChecksum", ";010200000003\r\n;000002FFFF",
                 std::string(1, '\0'), {"Error in number of records in papertape"}, {}},
        TapeCase{"WrongEndChecksum", ";010200000003\r\n;0000010002", std::string(1, '\0'),
                 {"Checksum error in papertape"}, {}},
        TapeCase{"WrongDataChecksumKeepsTheRecordsBytes", ";010200000004\r\n;0000010001",
                 std::string(1, '\0'), {"Checksum error in " + kPapPath}, {}},
        TapeCase{"BadDataPairCountsAsZeroAndGoesOn", ";010200G00003\r\n;0000010001",
                 std::string(1, '\0'), {kNonHex}, Finished("0200")},
        TapeCase{"BothCharactersBadGiveOneMessage", ";010200GZ0003\r\n;0000010001",
                 std::string(1, '\0'), {kNonHex}, Finished("0200")},
        // 3 * 0xFF + 255 * 0xFF = 65790, which is 0x00FE modulo 65536.
        TapeCase{"LongestRecordChecksumIsModulo65536",
                 ";FFFFFF" + Repeat("FF", 255) + "00FE\r\n;0000010001", std::string(255, '\xFF'),
                 {}, Finished("FFFF")},
        TapeCase{"EmptyTape", "", "", {kReadError}, {}},
        TapeCase{"FillerOnly", "\r\n \t\x01\x7F\x80\xFFprog=", "", {kReadError}, {}},
        TapeCase{"NoEndRecord", ";030200A90060010E\r\n", kExampleBytes, {kReadError}, {}},
        TapeCase{"NoEndRecordNorLineEnd", ";030200A90060010E", kExampleBytes, {kReadError}, {}}),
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
