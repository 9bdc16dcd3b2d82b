// convert and check on every format of the table, through the built
// program: each format to each other and back to the same bytes, pipes told
// by their first character or by --input-format, sparse images filled or
// refused naming the hole, and the refusals that leave no output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cassette/wav_recording.h"
#include "cli_runner.h"
#include "formats/format_table.h"

namespace {

using cli_testing::CliFolder;
using cli_testing::Said;

// 300 bytes at $1000: more than one record in every format with records.
std::string Image() {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

struct Format {
  const char* name;
  const char* file;  // written from prog.bin at $1000
  // The first character tells the format on a pipe; a .prg has none.
  bool told_by_content;
  const char* check;  // what check says of `file`, after "NAME: "
  // A cassette record's line that follows, after "NAME: "; empty for none.
  const char* record = "";
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

const Format kFormats[] = {
    {"pap", "t.pap", true, "$1000-$112B, 300 bytes, 13 records"},
    {"bin", "t.bin", false, "$0200-$032B, 300 bytes"},
    {"prg", "t.prg", false, "$1000-$112B, 300 bytes"},
    {"hex", "t.hex", true, "$1000-$112B, 300 bytes"},
    // The S9 always holds a start: $0000 when none is known.
    {"srec", "t.srec", true, "$1000-$112B, 300 bytes, start $0000"},
    {"kim", "t.kim", true, "$1000-$112B, 300 bytes",
     "ID 01, $1000-$112B, 300 bytes, checksum good, 0:00.3-0:42.7"},
};

class CliFormats : public testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    folder_.Write("prog.bin", Image());
    for (const Format& f : kFormats) {
      const auto made = folder_.Run({"convert", "-s", "$1000", "prog.bin", f.file});
      ASSERT_EQ(made.status, 0) << f.file << made.err;
      ASSERT_EQ(made.err, "");
    }
  }

  // convert from `file` to `output`; a raw binary input is read at $1000.
  cli_testing::CliRun Convert(const std::string& file, const std::string& output) {
    if (file.ends_with(".bin")) return folder_.Run({"convert", "-s", "$1000", file, output});
    return folder_.Run({"convert", file, output});
  }

  std::string BackToBinary(const std::string& file) {
    const auto back = Convert(file, "back.bin");
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.err, "");
    return folder_.Read("back.bin");
  }

  CliFolder folder_;
};

TEST_P(CliFormats, ToEveryFormatAndBackGivesTheSameBytes) {
  const Format& from = GetParam();
  for (const Format& to : kFormats) {
    SCOPED_TRACE(std::string(from.name) + " to " + to.name);
    const std::string file = std::string("out_") + to.file;
    const auto run = Convert(from.file, file);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(BackToBinary(file), Image());
    // The same layout whatever the input, where nothing of the input's own
    // is carried: an S-record's S0 names its input, and its S9 start goes on.
    if (std::string(from.name) != "srec" && std::string(to.name) != "srec") {
      EXPECT_EQ(folder_.Read(file), folder_.Read(to.file));
    }
  }
}

TEST_P(CliFormats, CheckSaysWhatTheFileHolds) {
  const Format& f = GetParam();
  const auto run = folder_.Run({"check", f.file});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string record = *f.record ? std::string(f.file) + ": " + f.record + "\n" : "";
  EXPECT_EQ(run.out, std::string(f.file) + ": " + f.check + "\n" + record);
}

// A pipe has no name: --input-format tells it, or else its first character.
TEST_P(CliFormats, StandardInputIsToldByItsFirstCharacterOrByInputFormat) {
  const Format& f = GetParam();
  const std::string told = "\"$Q\" convert --input-format " + std::string(f.name) +
                           " -s '$1000' - --output-format bin - <" + f.file + " >told.bin";
  EXPECT_EQ(folder_.Shell(told).status, 0);
  EXPECT_EQ(folder_.Read("told.bin"), Image());

  const std::string seen =
      "\"$Q\" convert -s '$1000' - --output-format bin - <" + std::string(f.file) + " >seen.bin";
  const auto run = folder_.Shell(seen);
  EXPECT_EQ(run.status, 0) << run.err;
  // What has no leader is taken for a raw binary, .prg address and all.
  EXPECT_EQ(folder_.Read("seen.bin"), f.told_by_content ? Image() : folder_.Read(f.file));
}

INSTANTIATE_TEST_SUITE_P(Table, CliFormats, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// A binary image that starts with a format's character is that format on a
// pipe, unless told.
TEST(CliPipes, ABinaryThatLooksLikeTextNeedsInputFormatBin) {
  CliFolder folder;
  const auto guessed = folder.Run({"convert", "-", "--output-format", "hex", "-"}, ";XY");
  EXPECT_EQ(guessed.status, 1);
  EXPECT_EQ(guessed.err, Said({"standard input:1:2: record 1: \"X\" is not a hex digit"}));
  EXPECT_EQ(guessed.out, "");
  const auto told =
      folder.Run({"convert", "--input-format", "bin", "-", "--output-format", "hex", "-"}, ";XY");
  EXPECT_EQ(told.status, 0);
  EXPECT_EQ(told.out, ":030200003B58590F\r\n:00000001FF\r\n");
}

// Code at $0200, two bytes of data at $0205.
const std::string kSparseTape = ";010200EA00ED\r\n;0202050102000C\r\n;0000020002";

struct SparseCase {
  const char* name;
  std::vector<std::string> args;  // after "convert", before the input sp.pap
  const char* output;
  int status;
  std::string err;
  std::string bytes = "";  // of the output, when it succeeded
};

void PrintTo(const SparseCase& c, std::ostream* os) { *os << c.name; }

const std::string kHole = Said({"$0201-$0204 is empty; give --fill BYTE"});

const SparseCase kSparseCases[] = {
    {"BinaryRefusedNamingTheHole", {}, "out.bin", 1, kHole},
    {"PrgRefusedNamingTheHole", {}, "out.prg", 1, kHole},
    {"ToStandardOutputRefusedToo", {"--output-format", "bin"}, "-", 1, kHole},
    {"BinaryFilled", {"--fill", "0xEA"}, "out.bin", 0, "", "\xEA\xEA\xEA\xEA\xEA\x01\x02"},
    {"PrgFilledAfterItsAddress",
     {"--fill", "$00"},
     "out.prg",
     0,
     "",
     std::string("\x00\x02\xEA\x00\x00\x00\x00\x01\x02", 9)},
    {"KimHoldsOneRange",
     {},
     "out.kim",
     1,
     Said({"a .kim cassette holds one range; this image has 2: $0200-$0200, $0205-$0206"})},
    {"HexKeepsTheHole",
     {},
     "out.hex",
     0,
     "",
     ":01020000EA13\r\n:020205000102F4\r\n:00000001FF\r\n"},
    {"PapertapeRewrittenAsItWas", {}, "out.pap", 0, "", kSparseTape},
    {"FillMakesNoDifferenceToPapertape", {"--fill", "1"}, "out.pap", 0, "", kSparseTape},
};

class CliSparse : public testing::TestWithParam<SparseCase> {};

TEST_P(CliSparse, FilledOrRefusedNamingTheFirstHole) {
  const SparseCase& c = GetParam();
  CliFolder folder;
  folder.Write("sp.pap", kSparseTape);
  std::vector<std::string> args{"convert"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.insert(args.end(), {"sp.pap", c.output});
  const auto run = folder.Run(args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  const bool to_file = std::string(c.output) != "-";
  if (c.status != 0) {
    EXPECT_EQ(run.out, "");
    if (to_file) {
      EXPECT_FALSE(std::filesystem::exists(folder.Path(c.output)));
    }
    return;
  }
  EXPECT_EQ(to_file ? folder.Read(c.output) : run.out, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Table, CliSparse, testing::ValuesIn(kSparseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  const char* input;
  std::string text;
  std::vector<std::string> args;  // after "convert", before the input
  std::string err;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefusedCases[] = {
    {"OverlapNamesBothPlaces",
     "two.hex",
     ":020200000102F9\r\n:020201000304F4\r\n:00000001FF\r\n",
     {},
     Said({"two.hex:2:1: record 2: $0201-$0202 overlaps $0200-$0201 from two.hex:1:1: record 1"})},
    {"HexPastTheTop",
     "top.hex",
     ":02FFFF000102FD\r\n:00000001FF\r\n",
     {},
     Said({"top.hex:1:1: record 1: $FFFF-$10000 runs past $FFFF"})},
    {"SrecPastTheTop",
     "top.s19",
     "S105FFFF0102F9\r\nS9030000FC\r\n",
     {},
     Said({"top.s19:1:1: record 1: $FFFF-$10000 runs past $FFFF"})},
    {"BinaryPastTheTop",
     "top.bin",
     "ABC",
     {"-s", "$FFFE"},
     Said({"top.bin: $FFFE-$10000 runs past $FFFF"})},
    {"PrgPastTheTop",
     "top.prg",
     std::string("\xFF\xFF\x01\x02", 4),
     {},
     Said({"top.prg: $FFFF-$10000 runs past $FFFF"})},
    {"KimOfTheWholeSpace",
     "all.bin",
     std::string(65536, '\0'),
     {"-s", "0", "--output-format", "kim"},
     Said({"a .kim cassette holds at most 65,535 bytes; this image has 65536"})},
    {"HexChecksum",
     "bad.hex",
     ":020200000102FB\r\n:00000001FF\r\n",
     {},
     Said({"bad.hex:1:15: record 1: checksum FB, the record needs F9"})},
};

class CliRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(CliRefused, ExitsOneWithTheReadersMessageAndKeepsTheOldOutput) {
  const RefusedCase& c = GetParam();
  CliFolder folder;
  folder.Write(c.input, c.text);
  folder.Write("keep.pap", "precious\n");
  std::vector<std::string> args{"convert"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.insert(args.end(), {c.input, "keep.pap"});
  const auto run = folder.Run(args);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(folder.Read("keep.pap"), "precious\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CliRefused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --record-size sets the data bytes of each record written.
TEST(CliRecordSize, EachFormatWithRecordsTakesIt) {
  CliFolder folder;
  folder.Write("abc.bin", "ABC");
  const struct {
    const char* format;
    std::string text;
  } cases[] = {
      {"pap", ";02020041420087\r\n;010202430048\r\n;0000020002"},
      {"hex", ":02020000414279\r\n:0102020043B8\r\n:00000001FF\r\n"},
      {"srec", "S1050200414275\r\nS104020243B4\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const auto run =
        folder.Run({"convert", "--record-size", "2", "--output-format", c.format, "abc.bin", "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
  }
}

// `script` gives the program a terminal as its standard output: the formats
// of bytes are refused there, the formats of text are not. Its record of
// the session goes to the test's folder, not to a device of the machine.
TEST(CliFormatsOnATerminal, OnlyTheTextFormatsAreWrittenThere) {
  CliFolder folder;
  folder.Write("prog.pap", ";030200A90060010E\r\n;0000010001");
  for (const std::string format : {"bin", "prg", "kim", "hex"}) {
    SCOPED_TRACE(format);
    const auto run = folder.Shell("script -qec '\"$Q\" convert --output-format " + format +
                                  " prog.pap - </dev/null 2>err.txt' typescript.txt");
    const std::string err = folder.Read("err.txt");
    if (format == "hex") {
      EXPECT_EQ(run.status, 0) << err;
      EXPECT_EQ(run.out, ":03020000A90060F2\r\r\n:00000001FF\r\r\n");
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(err.starts_with("qorpaper: a binary image is not written to a terminal")) << err;
  }
}

// A pipe that runs on is cut off where no format could need more.
TEST(CliPipes, StandardInputIsBounded) {
  CliFolder folder;
  const auto run =
      folder.Shell("head -c 16777217 /dev/zero | \"$Q\" convert - --output-format hex out.hex");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            Said({"standard input holds more than 16 MiB; no format needs that much for 64 KiB"}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out.hex")));
}

TEST(CliFormatsHelp, SaysHowABinaryThatLooksLikeTextIsRead) {
  CliFolder folder;
  const auto run = folder.Run({"convert", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("needs --input-format bin"), std::string::npos) << run.out;
  for (const std::string option : {"--output-format", "--fill", "--record-size", "-s,--start"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

// The table as the program has it, WAV row and all.
const std::deque<formats::FileFormat>& Table() {
  cassette::AddWavRecordingFormat();
  return formats::FileFormats();
}

std::vector<const formats::FileFormat*> FormatsWithRecords() {
  std::vector<const formats::FileFormat*> rows;
  for (const formats::FileFormat& format : Table()) {
    if (format.records.most != 0) rows.push_back(&format);
  }
  return rows;
}

// The manual page's source in the tree (not found from __FILE__, which a
// compiler cache makes relative to the clone).
std::string ManPage() {
  const std::filesystem::path path = QOR_MAN_PAGE;
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

// From the line that starts with `first` to the next that starts with
// `next`, that one left out.
std::string Section(const std::string& text, const std::string& first, const std::string& next) {
  const std::size_t from = text.find("\n" + first);
  EXPECT_NE(from, std::string::npos) << first;
  if (from == std::string::npos) return {};
  return text.substr(from + 1, text.find("\n" + next, from + 1) - from);
}

std::vector<std::pair<int, int>> RecordSizesSaid(const std::string& text) {
  std::vector<std::pair<int, int>> sizes;
  const std::regex said(R"(\(default (\d+), at most (\d+)\))");
  for (auto at = std::sregex_iterator(text.begin(), text.end(), said); at != std::sregex_iterator();
       ++at) {
    sizes.emplace_back(std::stoi((*at)[1]), std::stoi((*at)[2]));
  }
  return sizes;
}

std::vector<std::pair<int, int>> RecordSizesOfTheTable() {
  std::vector<std::pair<int, int>> sizes;
  for (const formats::FileFormat* format : FormatsWithRecords())
    sizes.emplace_back(format->records.standard, format->records.most);
  return sizes;
}

struct ManEntry {
  std::string name;
  std::string title;
  std::vector<std::string> extensions;
  std::string text;  // what follows, to the next entry
};

// The FORMATS section's entries: ".BR pap " (MOS papertape): " .pap ", " .ptp".
std::vector<ManEntry> FormatEntries(const std::string& man) {
  std::vector<ManEntry> entries;
  std::istringstream section(Section(man, ".SH FORMATS", ".SH "));
  const std::regex head(R"re(^\.BR (\w+) " \(([^)]*)\): " (.*)$)re");
  std::string line;
  while (std::getline(section, line)) {
    std::smatch match;
    if (std::regex_match(line, match, head)) {
      ManEntry entry{match[1], match[2], {}, {}};
      // The extensions are what stands outside the quotes.
      std::istringstream outside(
          std::regex_replace(std::string(match[3]), std::regex(R"("[^"]*")"), " "));
      for (std::string word; outside >> word;) entry.extensions.push_back(word);
      entries.push_back(entry);
    } else if (!entries.empty() && line != ".TP" && line != ".PP") {
      entries.back().text += line + "\n";
    }
  }
  return entries;
}

TEST(CliFormatsManPage, NamesEachFormatOfTheTableWithItsExtensions) {
  const std::vector<ManEntry> entries = FormatEntries(ManPage());
  ASSERT_EQ(entries.size(), Table().size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const formats::FileFormat& format = Table()[i];
    SCOPED_TRACE(format.name);
    EXPECT_EQ(entries[i].name, format.name);
    EXPECT_TRUE(format.title.starts_with(entries[i].title)) << entries[i].title;
    EXPECT_EQ(entries[i].extensions,
              std::vector<std::string>(format.extensions.begin(), format.extensions.end()));
    // A format with records says how many bytes it writes to one.
    std::smatch written;
    const bool says =
        std::regex_search(entries[i].text, written, std::regex(R"((\d+) bytes a record)"));
    EXPECT_EQ(says, format.records.standard != 0) << entries[i].text;
    if (says) {
      EXPECT_EQ(std::stoi(written[1]), format.records.standard);
    }
  }
}

TEST(CliFormatsManPage, GivesTheRecordSizesOfTheTable) {
  const std::string option = Section(ManPage(), ".BI --record-size", ".TP");
  EXPECT_EQ(RecordSizesSaid(option), RecordSizesOfTheTable()) << option;
}

TEST(CliFormatsHelp, GivesTheRecordSizesOfTheTable) {
  CliFolder folder;
  const auto run = folder.Run({"convert", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RecordSizesSaid(run.out), RecordSizesOfTheTable()) << run.out;
  for (const formats::FileFormat* format : FormatsWithRecords())
    EXPECT_NE(run.out.find(format->title), std::string::npos) << format->title;
}

}  // namespace

namespace {

using namespace std::string_literals;

// to-tape --dialect kim is the window's tape byte for byte, --nulls and
// all; each dialect's tape is read back by check --strict in that dialect,
// and by convert to the same bytes.
TEST(CliDialects, EachTapeWrittenReadsBackAndKimIsTheWindows) {
  CliFolder folder;
  std::string image;
  for (int i = 0; i < 100; ++i) image += static_cast<char>(i * 7 + 3);
  folder.Write("prog.bin", image);
  for (const char* nulls : {"0", "3"}) {
    SCOPED_TRACE(nulls);
    ASSERT_EQ(folder.Run({"to-tape", "--nulls", nulls, "prog.bin", "window.pap"}).status, 0);
    ASSERT_EQ(
        folder.Run({"to-tape", "--dialect", "kim", "--nulls", nulls, "prog.bin", "kim.pap"}).status,
        0);
    EXPECT_EQ(folder.Read("kim.pap"), folder.Read("window.pap"));
  }
  struct Dialect {
    const char* name;
    std::string ending;     // after the last data record's line
    int records;            // of 24 bytes, or 16 for sym
    bool warns_as_a_kim_1;  // read without --dialect
  };
  const Dialect dialects[] = {{"kim", ";0000050005", 5, false},
                              {"aim", ";0000050005\r\n\0\0\0\0\0"s, 5, false},
                              {"sym", ";00\x13", 7, true}};
  for (const Dialect& d : dialects) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(folder.Run({"to-tape", "--dialect", d.name, "prog.bin", "d.pap"}).status, 0);
    EXPECT_TRUE(folder.Read("d.pap").ends_with(d.ending));
    const auto check = folder.Run({"check", "--strict", "--dialect", d.name, "d.pap"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out,
              "d.pap: $0200-$0263, 100 bytes, " + std::to_string(d.records) + " records\n");
    const auto convert = folder.Run({"convert", "d.pap", "back.bin"});
    EXPECT_EQ(convert.status, 0);
    EXPECT_EQ(convert.err.empty(), !d.warns_as_a_kim_1) << convert.err;
    EXPECT_EQ(folder.Read("back.bin"), image);
  }
}

}  // namespace
