// The line on a serial port through termios, in this process, on
// pseudo-terminals: what OpenLine sets and reads back, what it throws away,
// how it ends and what it restores.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "line_on_pty.h"
#include "link/line_options.h"
#include "link/line_wait.h"
#include "link/link_failure.h"
#include "pty_pair.h"
#include "seconds_since.h"
#include "support/temp_dir.h"

namespace link_testing {
namespace {

using std::chrono::milliseconds;
using tapelink::Clock;
using tapelink::LineOptions;
using tapelink::LinkFailure;

struct BaudCase {
  int baud;
  speed_t speed;
};

void PrintTo(const BaudCase& row, std::ostream* out) { *out << row.baud << " baud"; }

class BaudTableTest : public testing::TestWithParam<BaudCase> {};

TEST_P(BaudTableTest, ThePortRunsAtTheRateAsked) {
  PtyPair pty;
  pty.LeaveCooked();
  const auto line = tapelink::OpenLine(On(pty, GetParam().baud), std::cerr);
  const struct termios now = pty.Settings();
  EXPECT_EQ(cfgetospeed(&now), GetParam().speed);
  EXPECT_EQ(cfgetispeed(&now), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(Rates, BaudTableTest,
                         testing::Values(BaudCase{110, B110}, BaudCase{300, B300},
                                         BaudCase{1200, B1200}, BaudCase{2400, B2400},
                                         BaudCase{4800, B4800}, BaudCase{9600, B9600},
                                         BaudCase{19200, B19200}, BaudCase{57600, B57600},
                                         BaudCase{115200, B115200}, BaudCase{921600, B921600}),
                         [](const testing::TestParamInfo<BaudCase>& info) {
                           return std::to_string(info.param.baud);
                         });

TEST(LineTest, TheDefaultRateIs1200AndOthersAreRefusedByName) {
  PtyPair pty;
  pty.LeaveCooked();
  LineOptions options;
  options.port = pty.port();
  {
    const auto line = tapelink::OpenLine(options, std::cerr);
    EXPECT_EQ(pty.Speed(), B1200);
  }
  options.baud = 1234;
  try {
    tapelink::OpenLine(options, std::cerr);
    ADD_FAILURE() << "1234 baud was taken";
  } catch (const LinkFailure& failure) {
    EXPECT_EQ(failure.what(), pty.port() + " cannot be set to 1234 baud");
  }
  EXPECT_EQ(pty.Speed(), B300);
}

struct FlowCase {
  const char* name;
  tapelink::Flow flow;
  tcflag_t iflag;  // IXON, IXOFF and IXANY as they must be
  tcflag_t cflag;  // CRTSCTS as it must be
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const FlowCase& row, std::ostream* out) { *out << row.name; }

class FlowTest : public testing::TestWithParam<FlowCase> {};

// Another program left every kind of flow control on: only the one asked
// for may stay.
TEST_P(FlowTest, OnlyTheFlowControlAskedForIsOn) {
  PtyPair pty;
  pty.LeaveCooked(IXON | IXOFF | IXANY, CRTSCTS);
  LineOptions options = On(pty);
  options.flow = GetParam().flow;
  const auto line = tapelink::OpenLine(options, std::cerr);
  const struct termios now = pty.Settings();
  EXPECT_EQ(now.c_iflag & (IXON | IXOFF | IXANY), GetParam().iflag);
  EXPECT_EQ(now.c_cflag & CRTSCTS, GetParam().cflag);
  EXPECT_EQ(now.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FlowTest,
    testing::Values(FlowCase{"None", tapelink::Flow::kNone, 0, 0},
                    FlowCase{"XonXoff", tapelink::Flow::kXonXoff, IXON | IXOFF, 0},
                    FlowCase{"RtsCts", tapelink::Flow::kRtsCts, 0, CRTSCTS}),
    [](const testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

// Without --port the one USB adapter among the ports present is opened,
// and named; the built-in port beside it is not.
TEST(LineTest, WithoutAPortTheOneUsbAdapterIsOpenedAndNamed) {
  PtyPair pty;
  const struct termios before = pty.LeaveCooked();
  LineOptions options = On(pty);
  options.port.clear();
  std::ostringstream notes;
  {
    const auto line = tapelink::OpenLine(options, notes, [&] {
      return std::vector<tapelink::PortInfo>{{"/dev/ttyS0", "ttyS0"},
                                             {pty.port(), "FT232R USB UART", "0403:6001", "FTDI"}};
    });
    EXPECT_EQ(line->name(), pty.port());
    EXPECT_EQ(pty.Speed(), B9600);
  }
  EXPECT_EQ(notes.str(), "using " + pty.port() + ", the only USB serial port\n");
  EXPECT_EQ(pty.Speed(), cfgetospeed(&before));
}

TEST(LineTest, InputWaitingBeforeTheOpenIsThrownAway) {
  PtyPair pty;
  pty.Say("KIM\r\n0200 A9 \n");
  const auto line = tapelink::OpenLine(On(pty), std::cerr);
  EXPECT_EQ(line->Read(Clock::now() + milliseconds(100)), std::nullopt);
  pty.Say("K");
  EXPECT_EQ(line->Read(Clock::now() + milliseconds(2000)), 'K');
}

TEST(LineTest, TheResetWaitPassesAndWhatTheMachineSaidMeanwhileIsThrownAway) {
  PtyPair pty;
  LineOptions options = On(pty);
  options.reset_wait = milliseconds(400);
  // A replica booting after DTR rose prints its banner.
  std::thread boot([&] {
    std::this_thread::sleep_for(milliseconds(150));
    pty.Say("KIM UNO BOOTED\r\n");
  });
  const auto start = Clock::now();
  const auto line = tapelink::OpenLine(options, std::cerr);
  const double waited = SecondsSince(start);
  boot.join();
  EXPECT_GE(waited, 0.39);
  EXPECT_EQ(line->Read(Clock::now() + milliseconds(100)), std::nullopt);
}

TEST(LineTest, ASymlinkNameOpensTheDeviceAndIsTheNameShown) {
  PtyPair pty;
  testing_support::TempDir folder;
  const std::string by_id = folder.Path("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  std::filesystem::create_symlink(pty.port(), by_id);
  LineOptions options = On(pty);
  options.port = by_id;
  const auto line = tapelink::OpenLine(options, std::cerr);
  EXPECT_EQ(line->name(), by_id);
  line->Write('L');
  line->Drain();
  EXPECT_TRUE(pty.AwaitByte('L', milliseconds(2000)));
}

struct HangUpCase {
  const char* name;
  void (*use)(tapelink::Line&);
};

// Names the row in gtest's output instead of dumping its bytes.
void PrintTo(const HangUpCase& row, std::ostream* out) { *out << row.name; }

class HangUpTest : public testing::TestWithParam<HangUpCase> {};

// The far side going is an adapter pulled out: a clear failure at once,
// not a wait to the deadline nor a spin.
TEST_P(HangUpTest, EndsAtOnceWithTheHangUpMessage) {
  PtyPair pty;
  const auto line = tapelink::OpenLine(On(pty), std::cerr);
  pty.CloseFarSide();
  const auto start = Clock::now();
  try {
    GetParam().use(*line);
    ADD_FAILURE() << "the line went on after the hang-up";
  } catch (const LinkFailure& failure) {
    EXPECT_EQ(failure.what(), tapelink::HangUpMessage(pty.port()));
  }
  EXPECT_LT(SecondsSince(start), 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, HangUpTest,
    testing::Values(HangUpCase{"Read",
                               [](tapelink::Line& line) {
                                 line.Read(Clock::now() + std::chrono::seconds(8));
                               }},
                    HangUpCase{"Write",
                               [](tapelink::Line& line) {
                                 for (int i = 0; i < 100; ++i) line.Write('A');
                               }},
                    HangUpCase{"Drain", [](tapelink::Line& line) { line.Drain(); }}),
    [](const testing::TestParamInfo<HangUpCase>& info) { return info.param.name; });

TEST(LineTest, AWriteHeldByXoffEndsAtTheStallLimit) {
  PtyPair pty;
  LineOptions options = On(pty);
  options.flow = tapelink::Flow::kXonXoff;
  options.stall_limit = milliseconds(300);
  const auto line = tapelink::OpenLine(options, std::cerr);
  pty.SendXoff();
  auto held = Clock::now();
  try {
    // The X-OFF takes a moment to stop the port; until then writes go.
    for (const auto give_up = held + std::chrono::seconds(5); Clock::now() < give_up;) {
      held = Clock::now();
      line->Write('A');
    }
    ADD_FAILURE() << "the port took every character after X-OFF";
  } catch (const LinkFailure& failure) {
    EXPECT_EQ(failure.what(), tapelink::StallMessage(pty.port()));
  }
  EXPECT_GE(SecondsSince(held), 0.29);
  EXPECT_LT(SecondsSince(held), 3.0);
}

// A CH340 still holds a character when the kernel says it has gone: the
// settings go back once the last one is due to have left.
TEST(LineTest, AfterAGoodEndTheSettingsGoBackOnceTheLastCharacterIsDue) {
  PtyPair pty;
  const struct termios before = pty.LeaveCooked();
  auto line = tapelink::OpenLine(On(pty, 1200), std::cerr);
  for (int i = 0; i < 12; ++i) line->Write('A');  // 12 x 8.33 ms
  const auto start = Clock::now();
  line.reset();
  EXPECT_GE(SecondsSince(start), 0.09);
  EXPECT_EQ(pty.Speed(), cfgetospeed(&before));
  EXPECT_EQ(pty.Settings().c_lflag, before.c_lflag);
}

TEST(LineTest, AfterAFailureTheSettingsGoBackAtOnce) {
  PtyPair pty;
  const struct termios before = pty.LeaveCooked();
  Clock::time_point failed;
  double took = 0;
  try {
    const auto line = tapelink::OpenLine(On(pty, 1200), std::cerr);
    for (int i = 0; i < 240; ++i) line->Write('A');  // two seconds' worth
    failed = Clock::now();
    throw LinkFailure("the monitor did not answer");
  } catch (const LinkFailure&) {
    took = SecondsSince(failed);
  }
  EXPECT_LT(took, 1.0);
  EXPECT_EQ(pty.Speed(), cfgetospeed(&before));
}

}  // namespace
}  // namespace link_testing
