// Every serial port, through termios: 8N1 raw at the rate asked for, with
// the flow control asked for set and read back (a port left with crtscts by
// another program must not keep it). A hang-up (a USB adapter pulled out)
// ends the transfer at once. After a transfer that ended well the settings
// go back once the last character is due to have left: a CH340 or a PL2303
// holds one after the kernel says it is gone.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "interrupt.h"
#include "line_wait.h"
#include "saved_line_settings.h"
#include "serial_line.h"

namespace tapelink {

namespace {

constexpr tcflag_t kSoftwareFlow = IXON | IXOFF | IXANY;

// The termios speed for `baud`; B0 when termios has none.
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

class TermiosLine final : public SerialLine {
 public:
  // Takes over `settings`' descriptor; throws LinkFailure when the rate or
  // the flow control cannot be set, or a modem line asked for.
  TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path,
              const LineOptions& options);
  ~TermiosLine() override;

  void Write(std::uint8_t c) override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;

 private:
  int fd() const { return settings_->handle(); }
  void Configure(const LineOptions& options);
  // Up to `slice_ms` for `events`; true when the line hung up meanwhile.
  bool HungUpWaitingFor(short events, int slice_ms);
  // The kernel's queue, then the transmitter (where the driver tells), else
  // the time the characters written need at the line's rate.
  int Held() override;
  void ApplyBaud(int baud, int stop_bits) override;

  std::unique_ptr<SavedLineSettings> settings_;
  std::optional<bool> tells_transmitter_;
};

TermiosLine::TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path,
                         const LineOptions& options)
    : SerialLine(std::move(path), options), settings_(std::move(settings)) {
  Configure(options);
  ApplyModemLines(options, *ModemLinesOf(*settings_), name());
  if (options.dtr == true) settings_->KeepModemLine(ModemLine::kDtr, true);
  SleepInSlices(Clock::now() + options.reset_wait);
  // A prompt still waiting from before would start the dialogue early.
  tcflush(fd(), TCIFLUSH);
}

void TermiosLine::Configure(const LineOptions& options) {
  const speed_t speed = SpeedOf(options.baud);
  if (speed == B0) throw BaudRefused();
  struct termios line {};
  tcgetattr(fd(), &line);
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
  if (tcsetattr(fd(), TCSANOW, &line) != 0) throw ConfigureFailed(std::strerror(errno));
  // tcsetattr succeeds when any part of it was taken: what counts is read back.
  struct termios taken {};
  tcgetattr(fd(), &taken);
  if (cfgetospeed(&taken) != speed || cfgetispeed(&taken) != speed) throw BaudRefused();
  if ((taken.c_cflag & CRTSCTS) != (line.c_cflag & CRTSCTS) ||
      (taken.c_iflag & kSoftwareFlow) != (line.c_iflag & kSoftwareFlow)) {
    throw FlowRefused();
  }
}

void TermiosLine::ApplyBaud(int baud, int stop_bits) {
  const speed_t speed = SpeedOf(baud);
  if (speed == B0) throw BaudRefused();
  struct termios line {};
  if (tcgetattr(fd(), &line) != 0) throw ConfigureFailed(std::strerror(errno));
  cfsetispeed(&line, speed);
  cfsetospeed(&line, speed);
  line.c_cflag &= ~CSTOPB;
  if (stop_bits == 2) line.c_cflag |= CSTOPB;
  if (tcsetattr(fd(), TCSADRAIN, &line) != 0) throw ConfigureFailed(std::strerror(errno));
  struct termios taken {};
  tcgetattr(fd(), &taken);
  if (cfgetospeed(&taken) != speed || cfgetispeed(&taken) != speed) throw BaudRefused();
  if ((taken.c_cflag & CSTOPB) != (line.c_cflag & CSTOPB)) {
    throw ConfigureFailed("it does not take " + std::to_string(stop_bits) + " stop bits");
  }
}

TermiosLine::~TermiosLine() {
  RestoreAtEnd(
      Failing(), [this] { Drain(); },
      [this](PendingOutput pending) { settings_->Restore(pending); });
}

bool TermiosLine::HungUpWaitingFor(short events, int slice_ms) {
  struct pollfd watch {
    fd(), events, 0
  };
  return poll(&watch, 1, slice_ms) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TermiosLine::Write(std::uint8_t c) {
  const auto give_up = Clock::now() + stall_limit();
  for (;;) {
    ThrowIfInterrupted();
    const ssize_t written = write(fd(), &c, 1);
    if (written == 1) {
      NoteWritten();
      return;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) throw LinkFailure(HangUpMessage(name()));
    const int slice = NextSliceMs(give_up);
    if (slice == 0) throw WriteStalled();
    if (HungUpWaitingFor(POLLOUT, slice)) throw LinkFailure(HangUpMessage(name()));
  }
}

int TermiosLine::Held() {
  int queued = 0;
  if (ioctl(fd(), TIOCOUTQ, &queued) != 0) throw LinkFailure(HangUpMessage(name()));
  if (queued > 0) return queued;
  if (tells_transmitter_ != false) {
    unsigned int status = 0;
    tells_transmitter_ = ioctl(fd(), TIOCSERGETLSR, &status) == 0;
    if (*tells_transmitter_) return (status & TIOCSER_TEMT) != 0 ? 0 : 1;
  }
  return WireBusy() ? 1 : 0;
}

std::optional<std::uint8_t> TermiosLine::Read(Clock::time_point deadline) {
  return ReadInSlices(deadline, [this](int slice_ms) -> std::optional<std::uint8_t> {
    std::uint8_t c = 0;
    for (bool hung_up = false;; hung_up = true) {
      const ssize_t got = read(fd(), &c, 1);
      if (got == 1) return c;
      // EIO (or end of file) is a pseudo-terminal whose other side closed, or
      // an adapter pulled out; so is a hang-up that leaves nothing to read.
      if (got == 0 || (errno != EAGAIN && errno != EINTR) || hung_up)
        throw LinkFailure(HangUpMessage(name()));
      if (!HungUpWaitingFor(POLLIN, slice_ms)) return std::nullopt;
    }
  });
}

}  // namespace

std::unique_ptr<Line> OpenSerialPort(const std::string& port, const LineOptions& options) {
  auto settings = std::make_unique<SavedLineSettings>(port);
  return std::make_unique<TermiosLine>(std::move(settings), port, options);
}

}  // namespace tapelink
