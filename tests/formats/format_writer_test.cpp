// Every writer's exact text for small images, sparse ones and ones with a
// start address among them, and what each refuses.
#include <gtest/gtest.h>

#include "format_fixture.h"

namespace {

using namespace std::string_literals;
using testing_support::Bytes;
using testing_support::ImageOf;
using testing_support::Ranges;
using testing_support::TextOf;

const Ranges kSparse{{0x0200, {0xA9, 0x00, 0x60}}, {0x0400, {0xEA}}};
const Ranges kContiguous{{0x0200, {0xA9, 0x00, 0x60}}};

struct WriteCase {
  const char* name;
  const char* format;
  Ranges ranges;
  std::optional<std::uint32_t> start;
  formats::WriteOptions options;
  std::string text;     // what is written, when the message is empty
  std::string message;  // the refusal
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// The default options with one of them set.
template <auto kMember, typename Value>
formats::WriteOptions With(Value value) {
  formats::WriteOptions options;
  options.*kMember = value;
  return options;
}

const auto RecordSize = With<&formats::WriteOptions::record_size, int>;
const auto Fill = With<&formats::WriteOptions::fill, std::uint8_t>;
const auto Named = With<&formats::WriteOptions::source_name, std::string>;
const auto TapeId = With<&formats::WriteOptions::tape_id, std::uint8_t>;

WriteCase Writes(const char* name, const char* format, Ranges ranges,
                 std::optional<std::uint32_t> start, formats::WriteOptions options,
                 std::string text) {
  return {name, format, std::move(ranges), start, std::move(options), std::move(text), {}};
}

WriteCase Refuses(const char* name, const char* format, Ranges ranges,
                  formats::WriteOptions options, std::string message) {
  return {
      name, format, std::move(ranges), std::nullopt, std::move(options), {}, std::move(message)};
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

class FormatWriter : public testing::TestWithParam<WriteCase> {};

TEST_P(FormatWriter, WritesItsLayoutOrRefusesWhatItCannotHold) {
  const WriteCase& c = GetParam();
  formats::MemoryImage image = ImageOf(c.ranges);
  if (c.start) image.set_start_address(*c.start);
  EXPECT_EQ(testing_support::WriteFailure(c.format, image, c.options), c.message);
  if (c.message.empty()) {
    EXPECT_EQ(TextOf(testing_support::WriteAs(c.format, image, c.options)), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TextFormats, FormatWriter,
    testing::Values(
        Writes("PapertapeEachRangeItsOwnRecords", "pap", kSparse, std::nullopt, {},
               ";030200A90060010E\r\n;010400EA00EF\r\n;0000020002"),
        Writes("PapertapeOfNothingIsItsEndRecord", "pap", {}, std::nullopt, {}, ";0000000000"),
        Writes("PapertapeRecordSizeGiven", "pap", kContiguous, std::nullopt, RecordSize(2),
               ";020200A90000AD\r\n;010202600065\r\n;0000020002"),
        Refuses("PapertapeRecordOf256", "pap", kContiguous, RecordSize(256),
                "a record size of 256 bytes: this format's records hold 1 to 255"),
        Writes("IntelHexWithAStart", "hex", kSparse, 0x0200, {},
               ":03020000A90060F2\r\n:01040000EA11\r\n:0400000300000200F7\r\n:00000001FF\r\n"),
        Writes("IntelHexWithoutAStart", "hex", kContiguous, std::nullopt, {},
               ":03020000A90060F2\r\n:00000001FF\r\n"),
        Writes("IntelHexStartPast64KIsLinear", "hex", {}, 0x012345, {},
               ":04000005000123458E\r\n:00000001FF\r\n"),
        Writes("IntelHexRecordSizeGiven", "hex", kContiguous, std::nullopt, RecordSize(2),
               ":02020000A90053\r\n:01020200609B\r\n:00000001FF\r\n"),
        Refuses("IntelHexRecordOf256", "hex", kContiguous, RecordSize(256),
                "a record size of 256 bytes: this format's records hold 1 to 255"),
        Refuses("IntelHexRecordOfNone", "hex", kContiguous, RecordSize(-1),
                "a record size of -1 bytes: this format's records hold 1 to 255"),
        Writes("SrecordNamedWithAStart", "srec", kSparse, 0x0200, Named("prog.hex"),
               "S00B000070726F672E686578C9\r\nS1060200A90060EE\r\nS1040400EA0D\r\n"
               "S5030002FA\r\nS9030200FA\r\n"),
        Writes("SrecordWithoutAStartEndsAt0000", "srec", kContiguous, std::nullopt, {},
               "S0030000FC\r\nS1060200A90060EE\r\nS5030001FB\r\nS9030000FC\r\n"),
        Writes("SrecordStartPast64KIsS7", "srec", {}, 0x012345, {},
               "S0030000FC\r\nS5030000FC\r\nS7050001234591\r\n"),
        Writes("SrecordNameCutTo252HeaderBytes", "srec", kContiguous, std::nullopt,
               Named(std::string(300, 'A')),
               "S0FF0000" + Repeated("41", 252) +
                   "04\r\nS1060200A90060EE\r\nS5030001FB\r\nS9030000FC\r\n"),
        Refuses("SrecordRecordOf253", "srec", kContiguous, RecordSize(253),
                "a record size of 253 bytes: this format's records hold 1 to 252")),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Binaries, FormatWriter,
    testing::Values(
        Writes("RawBinaryFilled", "bin", kSparse, std::nullopt, Fill(0xFF),
               "\xA9\x00\x60"s + std::string(0x400 - 0x203, '\xFF') + "\xEA"),
        Writes("RawBinaryContiguousNeedsNoFill", "bin", kContiguous, std::nullopt, {},
               "\xA9\x00\x60"s),
        Refuses("RawBinarySparseWithoutFill", "bin", kSparse, {},
                "$0203-$03FF is empty; give --fill BYTE"),
        Writes("PrgFilled", "prg", kSparse, std::nullopt, Fill(0x00),
               "\x00\x02\xA9\x00\x60"s + std::string(0x400 - 0x203, '\0') + "\xEA"),
        Writes("PrgContiguous", "prg", {{0xC000, {0x60}}}, std::nullopt, {}, "\x00\xC0\x60"s),
        Refuses("PrgSparseWithoutFill", "prg", kSparse, {},
                "$0203-$03FF is empty; give --fill BYTE"),
        Refuses("PrgOfNothing", "prg", {}, {},
                "no data: a .prg starts with the address of its first byte"),
        Writes("KimCassette", "kim", kContiguous, std::nullopt, {},
               "KIM1\x00\x02\x03\x00\x01\xA9\x00\x60"s),
        Writes("KimCassetteTapeId", "kim", {{0xFFFF, {0x42}}}, std::nullopt, TapeId(0xA5),
               "KIM1\xFF\xFF\x01\x00\xA5\x42"s),
        Refuses("KimCassetteSparse", "kim", kSparse, Fill(0),
                "a .kim cassette holds one range; this image has 2: $0200-$0202, $0400-$0400"),
        Writes("KimCassetteOfAllButOneByte", "kim", {{0x0000, Bytes(65535, 0xEA)}}, std::nullopt,
               {}, "KIM1\x00\x00\xFF\xFF\x01"s + std::string(65535, '\xEA')),
        Refuses("KimCassetteOfAllMemory", "kim", {{0x0000, Bytes(65536)}}, {},
                "a .kim cassette holds at most 65,535 bytes; this image has 65536"),
        Refuses("KimCassetteOfNothing", "kim", {}, {},
                "no data: a .kim cassette holds one range of bytes")),
    [](const auto& info) { return std::string(info.param.name); });

// A name of 300 characters, cut to what one S0 record holds: the file reads
// back whole, its header the name's first 252 characters.
TEST(FormatWriter, SrecordHeaderCutForItsRecordReadsBack) {
  formats::WriteOptions options;
  options.source_name = std::string(251, 'A') + "B" + std::string(48, 'C');
  const auto text = testing_support::WriteAs("srec", ImageOf(kContiguous), options);
  const formats::MemoryImage image = testing_support::ReadAs("srec", text);
  EXPECT_EQ(image.header(), std::string(251, 'A') + "B");
  EXPECT_EQ(testing_support::RangesOf(image), kContiguous);
}

TEST(FormatWriter, SrecordWithoutAnInputNameKeepsTheImagesHeader) {
  formats::MemoryImage image = ImageOf(kContiguous);
  image.set_header("HDR");
  EXPECT_TRUE(TextOf(testing_support::WriteAs("srec", image)).starts_with("S00600004844521B\r\n"));
}

}  // namespace
