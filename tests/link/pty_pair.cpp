/*
 * Opens a pseudo-terminal and lets the test act on its master as the machine at the far end. What
 * Say() and SendXoff() write there becomes the slave's input; what is written to the slave is
 * consumed by AwaitByte() and Heard(). The test keeps its own slave descriptor open as well, so
 * the master does not see a hang-up when a program closes the port.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>

namespace link_testing {

namespace {

std::string Opened(int& master, int& slave) {
  char name[128];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  // A spawned program must not inherit the master: its copy would keep the line up after
  // CloseFarSide().
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  return name;
}

}  // namespace

// The order of the members matters: the descriptors get their -1 before Opened() fills them, and
// alias_ needs port_.
PtyPair::PtyPair() : port_(Opened(master_, slave_)), alias_(port_) {}

PtyPair::~PtyPair() {
  CloseFarSide();
  close(slave_);
}

struct termios PtyPair::LeaveCooked(tcflag_t iflag_extra, tcflag_t cflag_extra) {
  struct termios cooked {};
  tcgetattr(slave_, &cooked);
  cfsetspeed(&cooked, B300);
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_cflag |= HUPCL | cflag_extra;
  cooked.c_iflag |= iflag_extra;
  if (tcsetattr(slave_, TCSANOW, &cooked) != 0) throw std::runtime_error("cannot set the pty");
  // Read back, because tcsetattr() succeeds even if only some of the changes were taken.
  return Settings();
}

struct termios PtyPair::Settings() const {
  struct termios now {};
  // On Linux the master answers with its slave's settings.
  tcgetattr(master_, &now);
  return now;
}

speed_t PtyPair::Speed() const {
  const struct termios now = Settings();
  return cfgetospeed(&now);
}

void PtyPair::Say(const std::string& text) {
  if (write(master_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot write to the pty");
  }
  struct pollfd watch {
    slave_, POLLIN, 0
  };
  // Returns as soon as the slave has input, and after two seconds in any case.
  poll(&watch, 1, 2000);
}

void PtyPair::SendXoff() {
  const char xoff = 0x13;
  if (write(master_, &xoff, 1) != 1) throw std::runtime_error("cannot write to the pty");
}

bool PtyPair::AwaitByte(unsigned char byte, std::chrono::milliseconds limit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < give_up) {
    struct pollfd watch {
      master_, POLLIN, 0
    };
    // Short slices let the loop look at its deadline again, so it overruns by about 20 ms at most.
    if (poll(&watch, 1, 20) <= 0) continue;
    unsigned char got = 0;
    // One byte at a time, so that whatever follows the wanted byte is left for the next reader.
    if (read(master_, &got, 1) != 1) return false;
    if (got == byte) return true;
  }
  return false;
}

std::string PtyPair::Heard(std::chrono::milliseconds quiet) {
  std::string heard;
  for (;;) {
    struct pollfd watch {
      master_, POLLIN, 0
    };
    // The wait starts anew after each chunk: with 100 ms of quiet, bytes 50 ms apart are all
    // collected.
    if (poll(&watch, 1, static_cast<int>(quiet.count())) <= 0) return heard;
    char buffer[256];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return heard;
    heard.append(buffer, static_cast<std::size_t>(got));
  }
}

void PtyPair::CloseFarSide() {
  if (master_ >= 0) close(master_);
  // The -1 makes a second call harmless, such as the destructor's after a test closed the far side
  // itself.
  master_ = -1;
}

}  // namespace link_testing
