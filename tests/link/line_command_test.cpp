// qorpaper's own process on a pseudo-terminal the test holds: how signals
// end it (status and the port as it was), a port held by flow control, a
// port someone else holds or may not be opened, the ports list, and the
// terminal session.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "link/line_options.h"
#include "link/port_list_text.h"
#include "program_under_test.h"
#include "pty_pair.h"
#include "qorpaper_child.h"
#include "settings_as_before.h"
#include "support/another_user.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace link_testing {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;

// Waits up to five seconds for `ready`.
template <typename Condition>
bool Await(Condition ready) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

class LineCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    before_ = pty_.LeaveCooked();
    testing_support::WriteFileBytes(folder_.Path("prog.bin"),
                                    testing_support::RandomBytes(4096, 21));
  }
  // Once the port is raw with X-OFF obeyed, the X-OFF stops it.
  void HoldWithXoff() {
    ASSERT_TRUE(Await([&] {
      const struct termios now = pty_.Settings();
      return (now.c_lflag & ICANON) == 0 && (now.c_iflag & IXOFF) != 0;
    }));
    pty_.SendXoff();
  }
  bool AwaitNote(const QorpaperChild& child, const std::string& note) {
    return Await([&] { return child.Errors().find(note) != std::string::npos; });
  }

  PtyPair pty_;
  testing_support::TempDir folder_;
  struct termios before_ {};
};

struct SignalCase {
  const char* name;
  int signal_number;
  int status;
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const SignalCase& row, std::ostream* out) { *out << row.name; }

class SignalTest : public LineCommandTest, public testing::WithParamInterface<SignalCase> {};

// During a send at the default rate, waiting for the prompt after its
// RUBOUT.
TEST_P(SignalTest, EndsTheSendWith128PlusTheSignalAndThePortAsItWas) {
  QorpaperChild child({"send", "--port", pty_.name(), "--timeout", "20", folder_.Path("prog.bin")},
                      folder_.root().string());
  ASSERT_TRUE(pty_.AwaitByte(0x7F, milliseconds(5000))) << child.Errors();
  EXPECT_EQ(pty_.Speed(), B1200);
  child.Signal(GetParam().signal_number);
  EXPECT_EQ(child.Wait(), GetParam().status) << child.Errors();
  EXPECT_THAT(child.Errors(), HasSubstr("qorpaper: interrupted"));
  EXPECT_LT(child.seconds(), 10);
  ExpectSettingsAsBefore(pty_.Settings(), before_);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalTest,
    testing::Values(SignalCase{"Interrupt", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143},
                    SignalCase{"HangUp", SIGHUP, 129}, SignalCase{"Quit", SIGQUIT, 131},
                    SignalCase{"BrokenPipe", SIGPIPE, 141}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

struct HeldCase {
  const char* name;
  // --flow: xonxoff is held by an X-OFF, none by the port's output
  // stopped as a stuck adapter stops it.
  const char* flow;
  const char* timeout;
  int signal_number;  // 0: none, the stall limit ends it
  int status;
  const char* message;
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const HeldCase& row, std::ostream* out) { *out << row.name; }

class HeldTest : public LineCommandTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldTest, APortThatTakesNothingEndsAndIsRestored) {
  const bool xoff = std::string(GetParam().flow) == "xonxoff";
  QorpaperChild child({"send", "--port", pty_.name(), "--baud", "9600", "--flow", GetParam().flow,
                       "--raw", "--timeout", GetParam().timeout, folder_.Path("prog.bin")},
                      folder_.root().string());
  if (xoff) {
    HoldWithXoff();
  } else {
    ASSERT_TRUE(Await([&] { return (pty_.Settings().c_lflag & ICANON) == 0; }));
    ASSERT_EQ(tcflow(pty_.slave(), TCOOFF), 0);
  }
  if (GetParam().signal_number != 0) {
    std::this_thread::sleep_for(milliseconds(300));
    child.Signal(GetParam().signal_number);
  }
  EXPECT_EQ(child.Wait(), GetParam().status) << child.Errors();
  EXPECT_THAT(child.Errors(), HasSubstr(GetParam().message));
  EXPECT_LT(child.seconds(), 10);
  ExpectSettingsAsBefore(pty_.Settings(), before_);
  // The X-OFF held qorpaper's output only: the next program's goes out.
  if (!xoff) {
    ASSERT_EQ(tcflow(pty_.slave(), TCOON), 0);
  }
  fcntl(pty_.slave(), F_SETFL, O_NONBLOCK);
  EXPECT_EQ(write(pty_.slave(), "x", 1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HeldTest,
    testing::Values(HeldCase{"StallLimit", "xonxoff", "1", 0, 1,
                             " takes no characters: is flow control (--flow) holding it?"},
                    HeldCase{"StuckWithoutFlowControl", "none", "1", 0, 1,
                             " takes no characters, and no flow control (--flow none) holds it: "
                             "the adapter or its driver is stuck"},
                    HeldCase{"Terminated", "xonxoff", "30", SIGTERM, 143, "qorpaper: interrupted"},
                    HeldCase{"CtrlC", "xonxoff", "30", SIGINT, 130, "qorpaper: interrupted"}),
    [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

// Root opens any port: the refusals below need another user.
using testing_support::AsAnotherUser;

TEST_F(LineCommandTest, APortHeldExclusivelyIsBusyNotACableFault) {
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(pty_.port().c_str(), 0666), 0);
  }
  // What screen does with the port it holds.
  ASSERT_EQ(ioctl(pty_.slave(), TIOCEXCL), 0);
  QorpaperChild child({"terminal", "--port", pty_.name()}, folder_.root().string(), -1,
                      AsAnotherUser());
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.Errors(),
            "qorpaper: " + pty_.name() +
                " is busy: another program holds it; close that program (minicom, screen, a modem "
                "manager) and try again\n");
  ioctl(pty_.slave(), TIOCNXCL);
}

TEST_F(LineCommandTest, PermissionDeniedNamesTheGroupThatMayUseThePort) {
  const struct group* dialout = getgrnam("dialout");
  if (geteuid() != 0 || dialout == nullptr)
    GTEST_SKIP() << "needs root to hand the port to dialout";
  ASSERT_EQ(chown(pty_.port().c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(chmod(pty_.port().c_str(), 0660), 0);
  QorpaperChild child({"terminal", "--port", pty_.name()}, folder_.root().string(), -1,
                      AsAnotherUser());
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.Errors(),
            "qorpaper: cannot open serial port " + pty_.name() +
                ": Permission denied; the group dialout may use it: sudo adduser $USER dialout, "
                "then log in again\n");
}

// In Linux's words on Windows too, under the name Windows knows.
TEST_F(LineCommandTest, APortThatIsNotThereSaysToPlugTheAdapterIn) {
  const std::string missing = UnderWine() ? "COM98" : "/dev/ttyUSB98";
  QorpaperChild child({"send", "--port", missing, folder_.Path("prog.bin")},
                      folder_.root().string());
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.Errors(), "qorpaper: cannot open serial port " + missing +
                                ": No such file or directory; is the adapter plugged in? qorpaper "
                                "ports lists the ports present\n");
}

TEST_F(LineCommandTest, PortsListsWhatIsPresent) {
  QorpaperChild child({"ports"}, folder_.root().string());
  const int status = child.Wait();
  const auto present = PortsPresent();
  if (present.empty()) {
    EXPECT_EQ(status, 1);
    EXPECT_THAT(child.Errors(), HasSubstr("qorpaper: no serial port found"));
  } else {
    EXPECT_EQ(status, 0) << child.Errors();
    EXPECT_EQ(child.Output(), tapelink::PortListText(present));
  }
}

// Without --port only a USB adapter is chosen: the ports of a machine
// without one are listed, never opened (Wine's COM ports, as a Windows
// machine's COM1 or Bluetooth ports; a Linux machine's built-in ttyS).
TEST_F(LineCommandTest, WithoutPortOnlyAUsbAdapterIsChosen) {
  const auto present = PortsPresent();
  for (const auto& port : present)
    if (!port.usb_id.empty()) GTEST_SKIP() << "unplug the USB adapter " << port.name;
  QorpaperChild child({"send", folder_.Path("prog.bin")}, folder_.root().string());
  EXPECT_EQ(child.Wait(), 2);
  std::string refusal =
      present.empty()
          ? "qorpaper: no serial port found; connect the machine or name one with --port"
          : "qorpaper: no USB serial port found; connect the adapter, or name one of these with "
            "--port:";
  for (const auto& port : present) refusal += "\n  " + tapelink::NameAndDescription(port);
  EXPECT_EQ(child.Errors(), refusal + "\n");
}

constexpr const char* kLeaveNote = "; Ctrl+] leaves";

// Keys from a pipe, the screen a file.
TEST_F(LineCommandTest, TerminalShowsWhatArrivesSendsWhatIsTypedAndLeavesOnCtrlBracket) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  QorpaperChild child({"terminal", "--port", pty_.name(), "--baud", "9600"},
                      folder_.root().string(), keys[0]);
  close(keys[0]);
  ASSERT_TRUE(AwaitNote(child, kLeaveNote)) << child.Errors();
  pty_.Say(std::string("\r\nKIM\r\n\0\0\0\0\0\0", 13) + "0200 A9 ");
  EXPECT_TRUE(Await([&] { return child.Output() == "\r\nKIM\r\n0200 A9 "; })) << child.Output();
  ASSERT_EQ(write(keys[1], "0300 ", 5), 5);
  std::string heard;
  EXPECT_TRUE(Await([&] { return (heard += pty_.Heard(milliseconds(20))) == "0300 "; })) << heard;
  ASSERT_EQ(write(keys[1], "\x1d", 1), 1);
  EXPECT_EQ(child.Wait(), 0) << child.Errors();
  close(keys[1]);
  EXPECT_EQ(child.Errors(), "watching " + pty_.name() + " at 9600 baud" + kLeaveNote + "\n");
  ExpectSettingsAsBefore(pty_.Settings(), before_);
}

// An AIM-65's fill ($FF after every line end) is left out, and what it sends
// is shown as 7 bits: its prompt is "<" with bit 7 set.
TEST_F(LineCommandTest, TerminalShowsAnAim65InSevenBitsWithoutItsFill) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  QorpaperChild child({"terminal", "--port", pty_.name(), "--baud", "9600", "--machine", "aim65"},
                      folder_.root().string(), keys[0]);
  close(keys[0]);
  ASSERT_TRUE(AwaitNote(child, kLeaveNote)) << child.Errors();
  pty_.Say("\r\n\xFF  ROCKWELL AIM 65\r\n\xFF\xBC");
  EXPECT_TRUE(Await([&] { return child.Output() == "\r\n  ROCKWELL AIM 65\r\n<"; }))
      << child.Output();
  ASSERT_EQ(write(keys[1], "\x1d", 1), 1);
  EXPECT_EQ(child.Wait(), 0) << child.Errors();
  close(keys[1]);
}

// After the keys end (a dump started on the machine, taken to a file), it
// goes on watching until stopped; at the default rate.
TEST_F(LineCommandTest, TerminalWatchesOnAfterTheKeysEndAtTheDefault1200Baud) {
  QorpaperChild child({"terminal", "--port", pty_.name()}, folder_.root().string());
  ASSERT_TRUE(AwaitNote(child, kLeaveNote)) << child.Errors();
  EXPECT_EQ(pty_.Speed(), B1200);
  std::this_thread::sleep_for(milliseconds(200));
  pty_.Say(";180200");
  EXPECT_TRUE(Await([&] { return child.Output() == ";180200"; })) << child.Output();
  // Windows has no SIGTERM: Wine turns only SIGINT into an event (Ctrl+C).
  const bool windows = UnderWine();
  child.Signal(windows ? SIGINT : SIGTERM);
  EXPECT_EQ(child.Wait(), windows ? 130 : 143) << child.Errors();
  ExpectSettingsAsBefore(pty_.Settings(), before_);
}

// Windows: a call that never comes back keeps the transfer from seeing the
// first Ctrl+C; the second ends the program at once, with the first one's
// status, after putting the port's settings back. Here the call is a write
// to a standard error that nobody reads (as a console write is held while
// text is selected in it). Wine 8's CancelSynchronousIo finds nothing to
// cancel in a thread blocked on a pipe, so under it the first Ctrl+C cannot
// release the call; on Windows it would.
TEST_F(LineCommandTest, ASecondCtrlCEndsAProgramStuckInACallAtOnce) {
  if (!UnderWine()) GTEST_SKIP() << "Windows' second Ctrl+C: runs under Wine (ctest -L windows)";
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  // Full to its last byte, so that the program's first message blocks.
  ASSERT_EQ(fcntl(errors[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (write(errors[1], block.data(), block.size()) > 0) {
  }
  while (write(errors[1], "x", 1) == 1) {
  }
  ASSERT_EQ(fcntl(errors[1], F_SETFL, 0), 0);
  QorpaperChild child({"terminal", "--port", pty_.name(), "--baud", "9600"},
                      folder_.root().string(), -1, {}, errors[1]);
  close(errors[1]);
  ASSERT_TRUE(Await([&] { return pty_.Speed() == B9600; }));
  std::this_thread::sleep_for(milliseconds(500));
  child.Signal(SIGINT);
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_FALSE(child.Ended()) << "the first Ctrl+C ended it: nothing is left for the second";
  const auto second = std::chrono::steady_clock::now();
  child.Signal(SIGINT);
  EXPECT_EQ(child.Wait(), 130);
  EXPECT_LT(std::chrono::steady_clock::now() - second, std::chrono::seconds(3));
  ExpectSettingsAsBefore(pty_.Settings(), before_);
  close(errors[0]);
}

// Windows: the driver's queue is empty once a USB adapter has the last
// characters, but the adapter still sends them (FTDI's latency timer alone
// is 16 ms), so the settings go back only after the last character's time
// and the adapter's hold (20 ms); sooner, a raw send lost its last
// character. Under Wine the far side hears the last character at once: the
// settings must still come back no sooner than the hold after it.
TEST_F(LineCommandTest, TheSettingsGoBackOnlyAfterTheAdaptersHold) {
  if (!UnderWine()) GTEST_SKIP() << "Windows' adapter hold: runs under Wine (ctest -L windows)";
  testing_support::WriteFileBytes(folder_.Path("two.bin"), testing_support::RandomBytes(2, 5));
  QorpaperChild child(
      {"send", "--raw", "--port", pty_.name(), "--baud", "1200", folder_.Path("two.bin")},
      folder_.root().string());
  ASSERT_EQ(fcntl(pty_.master(), F_SETFL, O_NONBLOCK), 0);
  std::optional<std::chrono::steady_clock::time_point> last_heard, restored;
  bool opened = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!restored && std::chrono::steady_clock::now() < give_up) {
    char heard[256];
    if (read(pty_.master(), heard, sizeof heard) > 0) last_heard = std::chrono::steady_clock::now();
    const bool ours = pty_.Speed() == B1200;
    if (opened && !ours) restored = std::chrono::steady_clock::now();
    opened = opened || ours;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(child.Wait(), 0) << child.Errors();
  ASSERT_TRUE(last_heard && restored) << "the send went unseen";
  EXPECT_GE(*restored - *last_heard, milliseconds(20));
}

TEST_F(LineCommandTest, CtrlCEndsTheResetWait) {
  QorpaperChild child({"terminal", "--port", pty_.name(), "--reset-wait", "30"},
                      folder_.root().string());
  ASSERT_TRUE(Await([&] { return (pty_.Settings().c_lflag & ICANON) == 0; }));
  child.Signal(SIGINT);
  EXPECT_EQ(child.Wait(), 130) << child.Errors();
  EXPECT_LT(child.seconds(), 10);
  ExpectSettingsAsBefore(pty_.Settings(), before_);
}

TEST_F(LineCommandTest, TerminalEndsWhenTheLineHangsUp) {
  QorpaperChild child({"terminal", "--port", pty_.name()}, folder_.root().string());
  ASSERT_TRUE(AwaitNote(child, kLeaveNote)) << child.Errors();
  pty_.CloseFarSide();
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_THAT(child.Errors(), HasSubstr("qorpaper: the line to the monitor was closed (" +
                                        pty_.name() + " hung up)"));
  EXPECT_LT(child.seconds(), 5);
}

// Keys from a terminal: each goes as it is typed, and the terminal is
// given back as it was.
TEST_F(LineCommandTest, TerminalTakesKeysOneByOneFromAKeyboard) {
  PtyPair keyboard;
  const struct termios keyboard_before = keyboard.LeaveCooked();
  QorpaperChild child({"terminal", "--port", pty_.name(), "--baud", "9600"},
                      folder_.root().string(), keyboard.slave());
  ASSERT_TRUE(AwaitNote(child, kLeaveNote)) << child.Errors();
  ASSERT_TRUE(Await([&] { return (keyboard.Settings().c_lflag & ICANON) == 0; }));
  // No line end: a cooked keyboard would hold it back.
  ASSERT_EQ(write(keyboard.master(), "L", 1), 1);
  EXPECT_TRUE(pty_.AwaitByte('L', milliseconds(5000)));
  ASSERT_EQ(write(keyboard.master(), "\x1d", 1), 1);
  EXPECT_EQ(child.Wait(), 0) << child.Errors();
  ExpectSettingsAsBefore(keyboard.Settings(), keyboard_before);
}

}  // namespace
}  // namespace link_testing
