#include "golden_tapes.h"

namespace testing_support {

namespace {

using namespace std::string_literals;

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

const std::string k24 = "000102030405060708090A0B0C0D0E0F1011121314151617";

}  // namespace

Bytes Counting(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

const std::vector<GoldenCase>& GoldenTapes() {
  static const std::vector<GoldenCase> cases = {
      GoldenCase{
          "WorkedExample", {0xA9, 0x00, 0x60}, 0x0200, ";030200A90060010E\r\n;0000010001", 0x0203},
      GoldenCase{"OneByte", {0xEA}, 512, ";010200EA00ED\r\n;0000010001", 513},
      GoldenCase{"TopOfMemory", {0xFF}, 0xFFFF, ";01FFFFFF02FE\r\n;0000010001", 0},
      // 0x01 + 0xFF + 0xFE + 0xEA = 0x02E8; $FFFF is an address, not a wrap.
      GoldenCase{"EndsJustBelowTheTop", {0xEA}, 0xFFFE, ";01FFFEEA02E8\r\n;0000010001", 0xFFFF},
      // 0x18 + 0xFF + 0xE7 + 276 = 0x0312; 0x01 + 0xFF + 0xFF + 0x18 = 0x0217.
      GoldenCase{"SecondRecordOnTheTopByte", Counting(25), 0xFFE7,
                 ";18FFE7" + k24 +
                     "0312\r\n;01FFFF18"
                     "0217\r\n;0000020002",
                 0},
      // 0x18 + 0x02 + 0x00 + (0 + 1 + ... + 23 = 276) = 0x012E
      GoldenCase{"ExactlyOneFullRecord", Counting(24), 0x0200,
                 ";180200" + k24 + "012E\r\n;0000010001", 0x0218},
      // 0x01 + 0x02 + 0x18 + 0x18 = 0x0033
      GoldenCase{"FullRecordThenOne", Counting(25), 0x0200,
                 ";180200" + k24 +
                     "012E\r\n;01021818"
                     "0033\r\n;0000020002",
                 0x0219},
      GoldenCase{"AddressWrapsPastFFFF", Counting(25), 0xFFF0,
                 ";18FFF0" + k24 +
                     "031B\r\n;01000818"
                     "0021\r\n;0000020002",
                 0x0009}};
  return cases;
}

const std::vector<TapeCase>& TapeCases() {
  static const std::vector<TapeCase> cases = {
      TapeCase{"WorkedExample", kExample, kExampleBytes, {}, Finished("0200")},
      TapeCase{"EndRecordAlone", ";0000000000", "", {}, Finished("0000")},
      TapeCase{"RecordSpreadOverLines",
               ";03 0200\r\n A9 00 60 \r\n010E\r\n;0000010001",
               kExampleBytes,
               {},
               Finished("0200")},
      TapeCase{"FillerBetweenTheDigitsOfAPair",
               ";0\t3\x80"
               "02!00A9,00 60-01.0E\n;0000010001",
               kExampleBytes,
               {},
               Finished("0200")},
      TapeCase{"LowerCaseIsFillerAndShiftsThePairs",
               ";030200a90060010e\r\n;0000010001",
               "\x90\x06\x00"s,
               {kNonHex, "Checksum error in " + kPapPath},
               {}},
      TapeCase{"BadCountPairIsReadAsEndRecord",
               ";G10200A90060010E\r\n;0000010001",
               "",
               {kNonHex, "Error in number of records in papertape"},
               {}},
      TapeCase{"LowerCaseLineBeforeTheFirstRecord",
               "prog\r\n" + kExample,
               kExampleBytes,
               {},
               Finished("0200")},
      TapeCase{"UpperCaseLineBeforeTheFirstRecord",
               "PROG\r\n" + kExample,
               "",
               {"Record start expected in papertape"},
               {}},
      TapeCase{"NothingAfterTheEndRecordIsRead",
               kExample + "\r\nXYZ;;;",
               kExampleBytes,
               {},
               Finished("0200")},
      TapeCase{"SurplusCharactersAfterARecord",
               ";010200000003X\r\n;0000010001",
               std::string(1, '\0'),
               {"Record start expected in papertape"},
               {}},
      TapeCase{"AddressBreakAtTheSecondRecord",
               ";010200000003\r\n;010205000008\r\n;0000020002",
               std::string(1, '\0'),
               {"No continous start address in line 1"},
               {}},
      TapeCase{"AddressBreakAtTheThirdRecord",
               ";010200000003\r\n;010201000004\r\n;010203000006\r\n;0000030003",
               std::string(2, '\0'),
               {"No continous start address in line 2"},
               {}},
      // 0x18 + 0xFF + 0xF0 = 0x0207: next address is $10008, not $0008.
      TapeCase{"NoWrapAroundTheAddressSpace",
               ";18FFF0" + Repeat("00", 24) + "0207\r\n;080008" + Repeat("00", 8) +
                   "0010\r\n;0000020002",
               std::string(24, '\0'),
               {"No continous start address in line 1"},
               {}},
      // 0x01 + 0xFF + 0xFF = 0x01FF: the record ends on $FFFF, the next would
      // have to start at $10000.
      TapeCase{"NoContinuationPastTheTopByte",
               ";01FFFF0001FF\r\n;010000000001\r\n;0000020002",
               std::string(1, '\0'),
               {"No continous start address in line 1"},
               {}},
      TapeCase{"WrongRecordCount",
               ";010200000003\r\n;0000020002",
               std::string(1, '\0'),
               {"Error in number of records in papertape"},
               {}},
      TapeCase{"RecordCountIsTestedBeforeTheEndChecksum",
               ";010200000003\r\n;000002FFFF",
               std::string(1, '\0'),
               {"Error in number of records in papertape"},
               {}},
      TapeCase{"WrongEndChecksum",
               ";010200000003\r\n;0000010002",
               std::string(1, '\0'),
               {"Checksum error in papertape"},
               {}},
      TapeCase{"WrongDataChecksumKeepsTheRecordsBytes",
               ";010200000004\r\n;0000010001",
               std::string(1, '\0'),
               {"Checksum error in " + kPapPath},
               {}},
      TapeCase{"BadDataPairCountsAsZeroAndGoesOn",
               ";010200G00003\r\n;0000010001",
               std::string(1, '\0'),
               {kNonHex},
               Finished("0200")},
      TapeCase{"BothCharactersBadGiveOneMessage",
               ";010200GZ0003\r\n;0000010001",
               std::string(1, '\0'),
               {kNonHex},
               Finished("0200")},
      // 3 * 0xFF + 255 * 0xFF = 65790, which is 0x00FE modulo 65536.
      TapeCase{"LongestRecordChecksumIsModulo65536",
               ";FFFFFF" + Repeat("FF", 255) + "00FE\r\n;0000010001",
               std::string(255, '\xFF'),
               {},
               Finished("FFFF")},
      TapeCase{"EmptyTape", "", "", {kReadError}, {}},
      TapeCase{"FillerOnly", "\r\n \t\x01\x7F\x80\xFFprog=", "", {kReadError}, {}},
      TapeCase{"NoEndRecord", ";030200A90060010E\r\n", kExampleBytes, {kReadError}, {}},
      TapeCase{"NoEndRecordNorLineEnd", ";030200A90060010E", kExampleBytes, {kReadError}, {}}};
  return cases;
}

}  // namespace testing_support
