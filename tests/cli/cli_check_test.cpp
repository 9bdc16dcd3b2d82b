// check: what a good tape holds, and for a bad one the reader's message with
// the line and column of the character it was on and the record it was in.
#include <gtest/gtest.h>

#include "cli_runner.h"

namespace {

using cli_testing::CliFolder;
using cli_testing::Said;

struct CheckCase {
  const char* name;
  std::string tape;
  std::string err;  // after "qorpaper: t.pap:"
  std::string out = "";
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

const CheckCase kCases[] = {
    {"UpperCaseLineFirst", "PROG\r\n;0000000000",
     "1:1: record 1: Record start expected in papertape"},
    {"AfterALowerCaseLine", "prog\r\n  PROG", "2:3: record 1: Record start expected in papertape"},
    {"DataChecksumOnItsLastDigit", ";030200A90060010F\r\n;0000010001",
     "1:17: record 1: Checksum error in t.pap"},
    // A tape whose records jump is read as a sparse image; a fault after the
    // jump is still the window's reader's to name.
    {"AddressBreakThenABadEndRecord", ";010200000003\r\n;010205000008\r\n;0000030003",
     "2:7: record 2: No continous start address in line 1"},
    {"RecordCount", ";010200000003\r\n;010201000004\r\n;0000030003",
     "3:7: record 3: Error in number of records in papertape"},
    {"EndChecksum", ";010200000003\r\n;0000010002", "2:11: record 2: Checksum error in papertape"},
    {"TapeEndsAfterALineEnd", ";030200A90060010E\r\n",
     "2:1: record 2: Error reading or invalid character in file t.pap"},
    {"TapeEndsInARecord", ";030200A900",
     "1:12: record 1: Error reading or invalid character in file t.pap"},
    {"EmptyTape", "", "1:1: record 1: Error reading or invalid character in file t.pap"},
    {"FillerCountsAsColumns", ";01\t0200 00 0004\r\n;0000010001",
     "1:16: record 1: Checksum error in t.pap"},
    // The bad pair is taken as 0 and the tape is read to its end.
    {"BadPairOnItsSecondCharacter", ";010200000003\r\n;010201G00004\r\n;0000020002",
     "2:9: record 2: Invalid non-hex character in file t.pap",
     "t.pap: $0200-$0201, 2 bytes, 2 records\n"},
};

class CliCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(CliCheck, SaysWhereTheReaderStopped) {
  const CheckCase& c = GetParam();
  CliFolder folder;
  folder.Write("t.pap", c.tape);
  const auto run = folder.Run({"check", "t.pap"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Said({"t.pap:" + c.err}));
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(BadTapes, CliCheck, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliCheckGood, NameSpanBytesAndRecordsOfEachTape) {
  CliFolder folder;
  folder.Write("a.pap", ";030200A90060010E\r\n;0000010001");
  folder.Write("end.pap", ";0000000000");
  // 24 bytes at $FFF0 reach $10007: the reader does not wrap.
  folder.Write("top.pap", ";18FFF0" + std::string(48, '0') + "0207\r\n;0000010001");
  folder.Write("last.pap", ";01FFFFFF02FE\r\n;0000010001");
  const auto run = folder.Shell("\"$Q\" check a.pap end.pap last.pap - <top.pap");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "a.pap: $0200-$0202, 3 bytes, 1 record\n"
            "end.pap: no data, 0 bytes, 0 records\n"
            "last.pap: $FFFF-$FFFF, 1 byte, 1 record\n"
            "-: $FFF0-$10007, 24 bytes, 1 record\n");
}

// A sparse tape is no fault: its ranges, and what takes it.
TEST(CliCheckGood, ASparseTapeListsItsRanges) {
  CliFolder folder;
  folder.Write("jump.pap", ";010200000003\r\n;0202050102000C\r\n;0000020002");
  const auto run = folder.Shell("\"$Q\" check jump.pap && \"$Q\" check - <jump.pap");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "jump.pap: $0200-$0200, $0205-$0206, 3 bytes in 2 ranges\n"
            "jump.pap: to-binary refuses a tape with holes; convert --fill BYTE fills them\n"
            "-: $0200-$0200, $0205-$0206, 3 bytes in 2 ranges\n"
            "-: to-binary refuses a tape with holes; convert --fill BYTE fills them\n");
}

}  // namespace
