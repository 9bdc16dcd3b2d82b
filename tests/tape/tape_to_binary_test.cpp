#include <gtest/gtest.h>

#include "support/descriptor_pulled.h"
#include "support/failing_channel.h"
#include "tape/command_failure.h"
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
  EXPECT_TRUE(outcome.output_exists);
  EXPECT_EQ(outcome.output, c.binary);
  EXPECT_EQ(outcome.messages, c.messages);
  EXPECT_EQ(outcome.log, c.log);
  // A finished conversion read up to the end record's checksum and no further.
  if (!c.log.empty()) {
    EXPECT_EQ(outcome.input_reads, static_cast<std::int64_t>(c.tape.rfind(";00") + 11));
  }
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
        // 0x01 + 0xFF + 0xFF = 0x01FF: the record ends on $FFFF, the next would
        // have to start at $10000.
        TapeCase{"NoContinuationPastTheTopByte",
                 ";01FFFF0001FF\r\n;010000000001\r\n;0000020002", std::string(1, '\0'),
                 {"No continous start address in line 1"}, {}},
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

// What the worked example leaves when reading stops after its first
// `length` characters: ;030200A9 | 00 | 60 ... each data byte once both of
// its digits were read.
std::string LeftAfter(std::size_t length) {
  if (length < 9) return "";
  if (length < 11) return "\xA9";
  if (length < 13) return "\xA9\x00"s;
  return kExampleBytes;
}

// A tape that ends anywhere inside the worked example: one message, one
// failed read and none after it.
TEST(TapeToBinary, TapeEndingAtEveryPositionGivesOneMessage) {
  for (std::size_t length = 0; length < kExample.size(); ++length) {
    SCOPED_TRACE(length);
    const auto outcome = ReadTape(kExample.substr(0, length));
    EXPECT_EQ(outcome.messages, Lines{kReadError});
    EXPECT_TRUE(outcome.log.empty());
    EXPECT_EQ(outcome.output, LeftAfter(length));
    EXPECT_EQ(outcome.input_reads, static_cast<std::int64_t>(length + 1));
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
    EXPECT_EQ(outcome.output, LeftAfter(static_cast<std::size_t>(n - 1)));
    EXPECT_EQ(papertape.reads(), n);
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

// A close that fails after a failure's own message still raises the
// run-time I/O error, on real files.
TEST(TapeToBinary, CloseFailingAfterAFailureRaisesTheRunTimeErrorAfterItsMessage) {
  testing_support::TempDir dir;
  const std::string empty = dir.Path("empty.pap"), cut = dir.Path("cut.pap");
  const std::string out = dir.Path("out.bin"), unmakeable = dir.Path("no/out.bin");
  testing_support::WriteFileBytes(empty, {});
  testing_support::WriteFileBytes(cut, testing_support::BytesOf(kExample.substr(0, 12)));
  const struct {
    std::string in, out;
    int pulled;  // 0: the papertape's descriptor, 1: the binary's
    std::string message;
  } cases[] = {
      {empty, out, 1, "Error reading or invalid character in file " + empty},
      {cut, out, 0, "Error reading or invalid character in file " + cut},
      {cut, out, 1, "Error reading or invalid character in file " + cut},
      {cut, unmakeable, 0, "Error 2 opening file " + unmakeable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + (c.pulled == 0 ? ", papertape" : ", binary"));
    const auto descriptors = testing_support::NextTwoDescriptors();
    tape::PosixByteChannel papertape, binary;
    testing_support::DescriptorPullingReporter reporter(descriptors[c.pulled]);
    std::string error;
    try {
      tape::ConvertTapeToBinary({c.in, c.out}, papertape, binary, reporter);
    } catch (const tape::RunTimeIoError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "I/O error 9");
    EXPECT_EQ(reporter.messages, Lines{c.message});
    EXPECT_TRUE(reporter.log.empty());
    EXPECT_FALSE(papertape.IsOpen());
    EXPECT_FALSE(binary.IsOpen());
  }
}

}  // namespace
