#include "termios_line.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "interrupt.h"
#include "line_wait.h"
#include "link_failure.h"

namespace tapelink {

namespace {

speed_t SpeedOf(int baud) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {110, B110},     {150, B150},     {300, B300},       {600, B600},       {1200, B1200},
      {1800, B1800},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
      {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
  };
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) return speed;
  }
  return B0;
}

}  // namespace

TermiosLine::TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path,
                         const LineOptions& options)
    : settings_(std::move(settings)), name_(std::move(path)), baud_(options.baud) {
  const speed_t speed = SpeedOf(options.baud);
  if (speed == B0) throw LinkFailure(name_ + " cannot be set to " + std::to_string(baud_) + " baud");
  struct termios line {};
  tcgetattr(settings_->fd(), &line);
  cfmakeraw(&line);
  line.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (options.flow == Flow::kXonXoff) line.c_iflag |= IXON | IXOFF;
  if (options.flow == Flow::kRtsCts) line.c_cflag |= CRTSCTS;
  // With O_NONBLOCK: no character gives EAGAIN, and 0 means the other side
  // hung up.
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  cfsetispeed(&line, speed);
  cfsetospeed(&line, speed);
  if (tcsetattr(settings_->fd(), TCSANOW, &line) != 0) {
    throw LinkFailure("cannot configure " + name_);
  }
}

void TermiosLine::WaitFor(short events, int slice_ms) {
  // A hang-up wakes it too; the read or write that follows tells.
  struct pollfd watch {settings_->fd(), events, 0};
  poll(&watch, 1, slice_ms);
}

void TermiosLine::Write(std::uint8_t c) {
  for (;;) {
    ThrowIfInterrupted();
    const ssize_t written = write(settings_->fd(), &c, 1);
    if (written == 1) return;
    if (written < 0 && errno != EAGAIN && errno != EINTR) throw LinkFailure(HangUpMessage(name_));
    WaitFor(POLLOUT, static_cast<int>(kWaitSlice.count()));
  }
}

void TermiosLine::Drain() { tcdrain(settings_->fd()); }

std::optional<std::uint8_t> TermiosLine::Read(Clock::time_point deadline) {
  return ReadInSlices(deadline, [this](int slice_ms) -> std::optional<std::uint8_t> {
    std::uint8_t c = 0;
    const ssize_t got = read(settings_->fd(), &c, 1);
    if (got == 1) return c;
    // EIO (or end of file) is a pseudo-terminal whose other side closed.
    if (got == 0 || (errno != EAGAIN && errno != EINTR)) throw LinkFailure(HangUpMessage(name_));
    WaitFor(POLLIN, slice_ms);
    return std::nullopt;
  });
}

}  // namespace tapelink
