#include "termios_line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "descriptor_modem_lines.h"
#include "interrupt.h"
#include "line_wait.h"
#include "link_failure.h"
#include "open_serial_port.h"

namespace tapelink {

namespace {

constexpr tcflag_t kSoftwareFlow = IXON | IXOFF | IXANY;

}  // namespace

speed_t SpeedOf(int baud) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {110, B110},         {150, B150},         {300, B300},         {600, B600},
      {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
      {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
      {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
      {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
      {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
      {3500000, B3500000}, {4000000, B4000000},
  };
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) return speed;
  }
  return B0;
}

TermiosLine::TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path,
                         const LineOptions& options)
    : settings_(std::move(settings)),
      name_(std::move(path)),
      baud_(options.baud),
      stall_limit_(options.stall_limit),
      character_time_(CharacterDuration(options.baud)),
      wire_free_(Clock::now()),
      exceptions_at_open_(std::uncaught_exceptions()) {
  Configure(options);
  DescriptorModemLines lines(settings_->fd());
  ApplyModemLines(options, lines, name_);
  if (options.dtr == true) settings_->KeepModemLinesUp();
  SleepInSlices(Clock::now() + options.reset_wait);
  // A prompt still waiting from before would start the dialogue early.
  tcflush(settings_->fd(), TCIFLUSH);
}

void TermiosLine::Configure(const LineOptions& options) {
  const speed_t speed = SpeedOf(options.baud);
  if (speed == B0)
    throw LinkFailure(name_ + " cannot be set to " + std::to_string(baud_) + " baud");
  struct termios line {};
  tcgetattr(settings_->fd(), &line);
  cfmakeraw(&line);
  line.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  line.c_cflag |= CS8 | CLOCAL | CREAD;
  line.c_iflag &= ~kSoftwareFlow;
  if (options.flow == Flow::kXonXoff) line.c_iflag |= IXON | IXOFF;
  if (options.flow == Flow::kRtsCts) line.c_cflag |= CRTSCTS;
  // With O_NONBLOCK: no character gives EAGAIN, and 0 means the other side
  // hung up.
  line.c_cc[VMIN] = 1;
  line.c_cc[VTIME] = 0;
  cfsetispeed(&line, speed);
  cfsetospeed(&line, speed);
  if (tcsetattr(settings_->fd(), TCSANOW, &line) != 0) {
    throw LinkFailure("cannot configure " + name_ + ": " + std::strerror(errno));
  }
  // tcsetattr succeeds when any part of it was taken: what counts is read back.
  struct termios taken {};
  tcgetattr(settings_->fd(), &taken);
  if (cfgetospeed(&taken) != speed || cfgetispeed(&taken) != speed) {
    throw LinkFailure(name_ + " cannot be set to " + std::to_string(baud_) + " baud");
  }
  if ((taken.c_cflag & CRTSCTS) != (line.c_cflag & CRTSCTS) ||
      (taken.c_iflag & kSoftwareFlow) != (line.c_iflag & kSoftwareFlow)) {
    throw LinkFailure(name_ + " does not keep the flow control asked for (--flow)");
  }
}

TermiosLine::~TermiosLine() {
  RestoreAtEnd(
      std::uncaught_exceptions() > exceptions_at_open_, [this] { Drain(); },
      [this](PendingOutput pending) { settings_->Restore(pending); });
}

bool TermiosLine::HungUpWaitingFor(short events, int slice_ms) {
  struct pollfd watch {
    settings_->fd(), events, 0
  };
  return poll(&watch, 1, slice_ms) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TermiosLine::Write(std::uint8_t c) {
  const auto give_up = Clock::now() + stall_limit_;
  for (;;) {
    ThrowIfInterrupted();
    const ssize_t written = write(settings_->fd(), &c, 1);
    if (written == 1) {
      wire_free_ = std::max(Clock::now(), wire_free_) + character_time_;
      return;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) throw LinkFailure(HangUpMessage(name_));
    const int slice = NextSliceMs(give_up);
    if (slice == 0) throw LinkFailure(StallMessage(name_));
    if (HungUpWaitingFor(POLLOUT, slice)) throw LinkFailure(HangUpMessage(name_));
  }
}

int TermiosLine::Held() {
  int queued = 0;
  if (ioctl(settings_->fd(), TIOCOUTQ, &queued) != 0) throw LinkFailure(HangUpMessage(name_));
  if (queued > 0) return queued;
  if (tells_transmitter_ != false) {
    unsigned int status = 0;
    tells_transmitter_ = ioctl(settings_->fd(), TIOCSERGETLSR, &status) == 0;
    if (*tells_transmitter_) return (status & TIOCSER_TEMT) != 0 ? 0 : 1;
  }
  return Clock::now() < wire_free_ ? 1 : 0;
}

void TermiosLine::Drain() {
  DrainInSlices([this] { return Held(); }, character_time_, stall_limit_, name_);
}

std::optional<std::uint8_t> TermiosLine::Read(Clock::time_point deadline) {
  return ReadInSlices(deadline, [this](int slice_ms) -> std::optional<std::uint8_t> {
    std::uint8_t c = 0;
    for (bool hung_up = false;; hung_up = true) {
      const ssize_t got = read(settings_->fd(), &c, 1);
      if (got == 1) return c;
      // EIO (or end of file) is a pseudo-terminal whose other side closed, or
      // an adapter pulled out; so is a hang-up that leaves nothing to read.
      if (got == 0 || (errno != EAGAIN && errno != EINTR) || hung_up)
        throw LinkFailure(HangUpMessage(name_));
      if (!HungUpWaitingFor(POLLIN, slice_ms)) return std::nullopt;
    }
  });
}

std::unique_ptr<Line> OpenSerialPort(const std::string& port, const LineOptions& options) {
  auto settings = std::make_unique<SavedLineSettings>(port);
  return std::make_unique<TermiosLine>(std::move(settings), port, options);
}

}  // namespace tapelink
