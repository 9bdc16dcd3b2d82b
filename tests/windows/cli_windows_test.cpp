// What only the Windows build has to get right, run against qorpaper.exe
// under Wine (QORPAPER_UNDER_TEST): names with a drive letter and
// backslashes, with spaces and non-ASCII letters, which reach the program
// in UTF-16 and the files in UTF-16 again; standard streams in binary
// mode, so that no CR LF enters an image or a WAV and a Ctrl+Z ends no
// input; and the exit statuses through Wine.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/cli_runner.h"
#include "tests/tape/golden_tapes.h"

namespace {

using cli_testing::CliFolder;
using cli_testing::Said;
using testing_support::kExample;
using testing_support::kExampleBytes;

// Wine's drive Z: is the root of the Linux file system.
std::string DrivePath(const std::string& linux_path) {
  std::string path = "Z:" + linux_path;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// Every byte that a text mode would change or stop at: LF, CR LF, a lone
// CR, Ctrl+Z (the end of a text file to the C library), and NUL.
std::string TextModeTraps() {
  std::string image;
  for (int i = 0; i < 64; ++i) image += std::string("\n\r\n\r\x1a", 5) + static_cast<char>(i);
  return image + std::string(1, '\0');
}

struct NameCase {
  const char* name;
  std::string input;   // written by the test
  std::string output;  // made by the program
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class WindowsNames : public testing::TestWithParam<NameCase> {};

TEST_P(WindowsNames, AreReadAndWrittenByTheirOwnNames) {
  CliFolder folder;
  folder.Write(GetParam().input, kExampleBytes);
  const auto run = folder.Run({"to-tape", GetParam().input, GetParam().output});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.Read(GetParam().output), kExample);
  const auto back = folder.Run({"-v", "to-binary", GetParam().output, "back.bin"});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.err,
            "Start address in " + GetParam().output + " is 0200\nConverting to binary finished\n");
  EXPECT_EQ(folder.Read("back.bin"), kExampleBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNames,
    testing::Values(NameCase{"Spaces", "my program.bin", "my program.pap"},
                    NameCase{"NonAscii", "Programm für KIM.bin", "Programm für KIM.pap"},
                    NameCase{"OutsideLatin1", "テープ Ωμέγα.bin", "テープ Ωμέγα.pap"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsNames, ADriveLetterAndBackslashesNameTheSameFiles) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  const std::string input = DrivePath(folder.Path("prog.bin"));
  const std::string output = DrivePath(folder.Path("Ausgabe für KIM.pap"));
  const auto run = folder.Run({"to-tape", input, output});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Read("Ausgabe für KIM.pap"), kExample);
  // Replaced whole, beside itself: a second run leaves no new file behind.
  EXPECT_EQ(folder.Run({"to-tape", "-s", "0300", input, output}).status, 0);
  EXPECT_NE(folder.Read("Ausgabe für KIM.pap"), kExample);
  EXPECT_EQ(folder.Shell("ls -A | grep -v '^\\.std'").out, "Ausgabe für KIM.pap\nprog.bin\n");
}

TEST(WindowsNames, AMissingFileIsNamedAsGivenWithLinuxsReason) {
  CliFolder folder;
  const std::string missing = DrivePath(folder.Path("Grüße.bin"));
  const auto run = folder.Run({"to-tape", missing, "out.pap"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Said({"Error opening file " + missing + ": No such file or directory"}));
  const auto folder_run = folder.Run({"to-tape", DrivePath(folder.Path("")), "out.pap"});
  EXPECT_EQ(folder_run.status, 1);
  EXPECT_EQ(folder_run.err,
            Said({"Error opening file " + DrivePath(folder.Path("")) + ": Is a directory"}));
}

TEST(WindowsStreams, PipesCarryEveryByteUnchangedBothWays) {
  CliFolder folder;
  const std::string image = TextModeTraps();
  folder.Write("traps.bin", image);
  const auto round = folder.Shell(
      "cat traps.bin | \"$Q\" to-tape -s 0 - - | tee traps.pap | "
      "\"$Q\" to-binary - - | cat >back.bin");
  EXPECT_EQ(round.status, 0) << round.err;
  EXPECT_EQ(folder.Read("back.bin"), image);
  EXPECT_EQ(folder.Run({"to-tape", "-s", "0", "traps.bin", "file.pap"}).status, 0);
  EXPECT_EQ(folder.Read("traps.pap"), folder.Read("file.pap"));
  // A tape's lines end in CR LF of its own, never CR CR LF.
  EXPECT_EQ(folder.Read("file.pap").find("\r\r"), std::string::npos);
}

TEST(WindowsStreams, AWavOnStandardOutputIsTheFilesBytes) {
  CliFolder folder;
  folder.Write("prog.bin", TextModeTraps());
  const auto file = folder.Run({"to-audio", "--id", "1", "-s", "0", "prog.bin", "file.wav"});
  ASSERT_EQ(file.status, 0) << file.err;
  const auto piped = folder.Shell("\"$Q\" to-audio --id 1 -s 0 prog.bin - | cat >piped.wav");
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(folder.Read("piped.wav"), folder.Read("file.wav"));
  const auto back = folder.Shell("cat piped.wav | \"$Q\" from-audio - back.bin");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(folder.Read("back.bin"), TextModeTraps());
  // A recording is written by its name in UTF-8 as every output is, and
  // libsndfile opens it by that name too.
  const auto written =
      folder.Run({"to-audio", "--id", "1", "-s", "0", "prog.bin", "Aufnahme für KIM.wav"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(folder.Read("Aufnahme für KIM.wav"), folder.Read("file.wav"));
  const auto named = folder.Run({"from-audio", "Aufnahme für KIM.wav", "named.bin"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(folder.Read("named.bin"), TextModeTraps());
}

// Without its write bit Wine shows a file read-only, as Windows' attribute.
TEST(WindowsOutputs, AReadOnlyOutputIsRefusedAndKept) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  folder.Write("keep.pap", "precious\n");
  ASSERT_EQ(folder.Shell("chmod a-w keep.pap").status, 0);
  const auto run = folder.Run({"to-tape", "prog.bin", "keep.pap"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, Said({"Error opening file keep.pap: Permission denied"}));
  EXPECT_EQ(folder.Read("keep.pap"), "precious\n");
}

TEST(WindowsStreams, AFullStandardOutputIsTheSystemsReason) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  cli_testing::WithDevicesIn(folder, [&] {
    const auto run = folder.Shell("\"$Q\" to-tape prog.bin - >full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, Said({"Error writing to file standard output: No space left on device"}));
  });
}

// Wine makes a console of the terminal; a binary image is not written there.
// `script`'s record of each session goes to the test's folder, never to a
// device of the machine.
TEST(WindowsStreams, ABinaryImageIsRefusedOnAConsole) {
  CliFolder folder;
  folder.Write("prog.pap", kExample);
  const auto run =
      folder.Shell("script -qec '\"$Q\" to-binary prog.pap - </dev/null 2>err.txt' typescript.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(
      folder.Read("err.txt").starts_with("qorpaper: a binary image is not written to a terminal"))
      << folder.Read("err.txt");
  // Into a file the same bytes are no console's.
  EXPECT_EQ(folder.Shell("\"$Q\" to-binary prog.pap - >out.bin").status, 0);
  EXPECT_EQ(folder.Read("out.bin"), kExampleBytes);
}

// Text for a console goes there in UTF-16 (WriteConsoleW), the console's
// code page left as it was: Wine's console on a terminal shows it in the
// terminal's UTF-8. A message names the file as given.
TEST(WindowsStreams, AConsoleShowsNonAsciiNamesAsGiven) {
  CliFolder folder;
  folder.Write("Aufnahme für KIM.pap", kExample);
  const auto run = folder.Shell(
      "script -qec '\"$Q\" check \"Aufnahme für KIM.pap\" </dev/null' typescript.txt >out.txt; "
      "echo \"status $?\"");
  EXPECT_EQ(run.out, "status 0\n");
  EXPECT_NE(folder.Read("out.txt").find("Aufnahme für KIM.pap: "), std::string::npos)
      << folder.Read("out.txt");
}

// A double click gives qorpaper.exe a console of its own and no arguments:
// it says how to run it, and the window waits for a key before it closes.
// Wine makes a console of its own from the terminal that `script` opens.
TEST(WindowsStart, AConsoleOfItsOwnWaitsForAKeyAfterTheHint) {
  CliFolder folder;
  const auto run = folder.Shell(
      "s=$(date +%s%N); (sleep 2; printf x) | script -qec '\"$Q\"; echo \"status $?\"' "
      "typescript.txt >out.txt; echo $(( ($(date +%s%N) - s) / 1000000000 ))");
  const std::string shown = folder.Read("out.txt");
  EXPECT_NE(shown.find("Press any key to close this window."), std::string::npos) << shown;
  EXPECT_NE(shown.find("status 2"), std::string::npos) << shown;
  EXPECT_GE(std::stoi(run.out), 2) << "did not wait for the key";
}

// Input that is no console (a script, a scheduled task) never waits.
TEST(WindowsStart, WithoutAConsoleItNeverWaits) {
  CliFolder folder;
  const auto run = folder.Run({});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
  EXPECT_EQ(run.err.find("Press any key"), std::string::npos);
}

// Wine turns SIGINT into the console's Ctrl+C event. /dev/zero is an
// endless tape of filler, so the conversion is still writing its new file.
TEST(WindowsOutputs, CtrlCRemovesTheNewFileAndKeepsTheOld) {
  CliFolder folder;
  folder.Write("out.bin", "old\n");
  const auto run = folder.Shell(
      "\"$Q\" to-binary /dev/zero out.bin & p=$!; "
      "for i in $(seq 100); do ls .out.bin.* >/dev/null 2>&1 && break; sleep 0.1; done; "
      "ls -A | grep -c '^\\.out\\.bin\\.'; kill -INT $p; "
      // A Ctrl+C that never arrives fails the test instead of hanging it.
      "(sleep 30; kill -KILL $p) 2>/dev/null & w=$!; wait $p; echo \"status $?\"; kill $w; "
      "ls -A | grep -c '^\\.out\\.bin\\.'");
  EXPECT_EQ(run.out, "1\nstatus 130\n0\n");
  EXPECT_EQ(folder.Read("out.bin"), "old\n");
}

struct HeldCase {
  const char* name;
  int pings;  // Wine's ping waits a second between two
  int status;
  bool replaced;
  std::string err;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class WindowsHeldOutput : public testing::TestWithParam<HeldCase> {};

// Windows will not replace a file that another program holds open. Wine's
// cmd holds the file it appends to for as long as its ping runs (ping's
// words come only at its end: the hold shows in /proc).
TEST_P(WindowsHeldOutput, IsWaitedForAWhileThenNamed) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  folder.Write("held.pap", "old\n");
  const auto run = folder.Shell(
      "w=$(command -v wine64 || command -v wine); \"$w\" cmd /c \"ping -n " +
      std::to_string(GetParam().pings) +
      " 127.0.0.1 >>held.pap\" >/dev/null 2>&1 & h=$!; "
      "for i in $(seq 100); do find /proc/[0-9]*/fd -lname \"$PWD/held.pap\" 2>/dev/null | "
      "grep -q . && break; sleep 0.1; done; "
      "\"$Q\" to-tape prog.bin held.pap 2>err.txt; echo \"status $?\"; wait $h");
  EXPECT_EQ(run.out, "status " + std::to_string(GetParam().status) + "\n");
  EXPECT_EQ(folder.Read("err.txt"), GetParam().err);
  EXPECT_EQ(folder.Read("held.pap").starts_with(kExample), GetParam().replaced);
  EXPECT_EQ(folder.Read("held.pap").starts_with("old\n"), !GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, WindowsHeldOutput,
    testing::Values(HeldCase{"ForASecond", 2, 0, true, ""},
                    HeldCase{"ForFiveSeconds", 6, 1, false,
                             Said({"Error writing to file held.pap: the new file could not take "
                                   "its place (held.pap is open in another program; close it "
                                   "there)"})}),
    [](const auto& info) { return std::string(info.param.name); });

// A port that is no COMn (com0com's CNCA0) is opened in the device
// namespace, as \\.\CNCA0, not looked for as a file in the current folder.
// Wine's device namespace is the prefix's dosdevices: this one is no serial
// port, which only a device reached by that name can say.
TEST(WindowsPorts, ABareNameIsADevice) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  const auto run = folder.Shell(
      "ln -sfn /dev/null \"$WINEPREFIX/dosdevices/qortest0\"; "
      "\"$Q\" send --raw --port QORTEST0 prog.bin 2>err.txt; echo \"status $?\"; "
      "rm -f \"$WINEPREFIX/dosdevices/qortest0\"");
  EXPECT_EQ(run.out, "status 1\n");
  EXPECT_TRUE(folder.Read("err.txt").starts_with("qorpaper: QORTEST0 is not a serial port"))
      << folder.Read("err.txt");
}

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class WindowsStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(WindowsStatus, ReachesTheCaller) {
  CliFolder folder;
  folder.Write("prog.bin", kExampleBytes);
  folder.Write("bad.pap", ";0");
  EXPECT_EQ(folder.Run(GetParam().args).status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, WindowsStatus,
    testing::Values(StatusCase{"Success", {"to-tape", "prog.bin", "out.pap"}, 0},
                    StatusCase{"Failure", {"to-binary", "bad.pap", "out.bin"}, 1},
                    StatusCase{"Usage", {"to-tape", "--no-such-option"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
