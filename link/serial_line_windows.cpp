// A COM port on Windows, through the communications API. The port is
// opened without overlapped I/O; every read and write is bounded by the
// port's time-outs, one wait slice at a time, so that Ctrl+C is looked at
// between them. A failed read or write (a USB adapter pulled out) ends the
// transfer at once.
//
// libserialport (which lists the ports) is not used for the line itself:
// the settings to put back are the port's whole DCB and its time-outs, and
// its sp_get_config/sp_set_config cover only part of the DCB (not XonLim,
// fNull, fAbortOnError, fTXContinueOnXoff...), so the handle's own calls
// are needed anyway; and its Windows side opens the port overlapped with a
// WaitCommEvent always pending, a second way of waiting beside the bounded
// reads here.
//
// While the line is open, the system's timer runs at 1 ms, so that the
// pacing's short waits are not stretched to its usual 15.6 ms.
#include <windows.h>

#include <cstring>
#include <optional>
#include <utility>

#include "files/system_error.h"
#include "interrupt.h"
#include "kim_monitor.h"
#include "line_controls.h"
#include "line_errors.h"
#include "line_wait.h"
#include "saved_line_settings.h"
#include "serial_line.h"

namespace tapelink {

namespace {

constexpr char kXon = 0x11;
// A USB adapter's own buffer, and the USB frames that carry the last
// characters to it: FTDI's latency timer alone is 16 ms by default.
constexpr std::chrono::milliseconds kAdapterHold{20};

// Flow control as the DCB keeps it, for comparing what was taken.
struct FlowBits {
  bool cts;
  bool rts_handshake;
  bool xon_out;
  bool xon_in;
  bool operator==(const FlowBits&) const = default;
};

FlowBits FlowOf(const DCB& dcb) {
  return {dcb.fOutxCtsFlow != 0, dcb.fRtsControl == RTS_CONTROL_HANDSHAKE, dcb.fOutX != 0,
          dcb.fInX != 0};
}

class WindowsLine final : public SerialLine {
 public:
  // Takes over `port`; throws LinkFailure when the rate or the flow control
  // cannot be set, or a modem line asked for.
  WindowsLine(std::unique_ptr<SavedLineSettings> port, std::string name,
              const LineOptions& options);
  ~WindowsLine() override;

  void Write(std::uint8_t c) override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  // Never short: Windows sleeps whole milliseconds, rounded down, and
  // std::this_thread::sleep_until sleeps once, so the pacing's waits of a
  // fraction of a millisecond would come short. Whole milliseconds are
  // slept, what is left waited out by the clock.
  void SleepUntil(Clock::time_point until) override;

 private:
  HANDLE handle() const { return port_->handle(); }
  void Configure(const LineOptions& options);
  // A read returns once a character is there, or after `read_ms`.
  void SetReadWait(int read_ms);
  // The driver's queue, else the time the characters written need at the
  // line's rate.
  int Held() override;
  void ApplyBaud(int baud, int stop_bits) override;
  // Sets `line` on the port and reads back that the rate and the flow
  // control were taken.
  void SetState(const DCB& line);
  // A call on the port failed: Ctrl+C cancelled it, or the port has gone.
  [[noreturn]] void Lost() const;

  // Asks the port what went wrong: throws on the baud rate's errors, or
  // when the port has gone.
  void CheckErrors(COMSTAT* status = nullptr);

  std::unique_ptr<SavedLineSettings> port_;
  std::optional<int> read_wait_ms_;
  LineErrors errors_;
};

WindowsLine::WindowsLine(std::unique_ptr<SavedLineSettings> port, std::string name,
                         const LineOptions& options)
    : SerialLine(std::move(name), options),
      port_(std::move(port)),
      errors_(this->name(), options.baud) {
  timeBeginPeriod(1);
  try {
    Configure(options);
    ApplyModemLines(options, *ModemLinesOf(*port_), this->name());
    SleepInSlices(Clock::now() + options.reset_wait);
  } catch (...) {
    timeEndPeriod(1);
    throw;
  }
  // A prompt still waiting from before would start the dialogue early.
  PurgeComm(handle(), PURGE_RXCLEAR);
}

void WindowsLine::Configure(const LineOptions& options) {
  DCB line = port_->saved();
  line.BaudRate = static_cast<DWORD>(options.baud);
  line.ByteSize = 8;
  line.Parity = NOPARITY;
  line.StopBits = ONESTOPBIT;
  line.fBinary = TRUE;
  line.fParity = FALSE;
  // Every byte as it comes: none dropped, none replaced, no error stopping
  // the port until it is cleared.
  line.fNull = FALSE;
  line.fErrorChar = FALSE;
  line.fAbortOnError = FALSE;
  line.fOutxDsrFlow = FALSE;
  line.fDsrSensitivity = FALSE;
  const bool rts_cts = options.flow == Flow::kRtsCts;
  const bool xon_xoff = options.flow == Flow::kXonXoff;
  line.fDtrControl = DtrControlOf(options.dtr, line.fDtrControl);
  line.fRtsControl = RtsControlOf(options.rts, line.fRtsControl, rts_cts);
  line.fOutxCtsFlow = rts_cts;
  line.fOutX = xon_xoff;
  line.fInX = xon_xoff;
  line.fTXContinueOnXoff = TRUE;
  line.XonChar = kXon;
  line.XoffChar = static_cast<char>(kim::kXoff);
  SetState(line);
  SetReadWait(0);
}

void WindowsLine::ApplyBaud(int baud, int stop_bits) {
  DCB line{};
  line.DCBlength = sizeof line;
  if (!GetCommState(handle(), &line))
    throw ConfigureFailed(std::strerror(files::ErrnoOfWindowsError(GetLastError())));
  line.BaudRate = static_cast<DWORD>(baud);
  line.StopBits = stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  SetState(line);
}

void WindowsLine::SetState(const DCB& line) {
  DCB wanted = line;
  if (!SetCommState(handle(), &wanted)) {
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_PARAMETER) throw BaudRefused();
    throw ConfigureFailed(std::strerror(files::ErrnoOfWindowsError(error)));
  }
  // What counts is what the driver took.
  DCB taken{};
  taken.DCBlength = sizeof taken;
  if (!GetCommState(handle(), &taken))
    throw ConfigureFailed(std::strerror(files::ErrnoOfWindowsError(GetLastError())));
  if (taken.BaudRate != line.BaudRate) throw BaudRefused();
  if (!(FlowOf(taken) == FlowOf(line))) throw FlowRefused();
}

WindowsLine::~WindowsLine() {
  RestoreAtEnd(
      Failing(), [this] { Drain(); }, [this](PendingOutput pending) { port_->Restore(pending); });
  timeEndPeriod(1);
}

void WindowsLine::Lost() const {
  ThrowIfInterrupted();
  throw LinkFailure(HangUpMessage(name()));
}

void WindowsLine::SetReadWait(int read_ms) {
  if (read_wait_ms_ == read_ms) return;
  COMMTIMEOUTS timeouts{};
  // MAXDWORD, MAXDWORD and a constant: back with the first character, or
  // with none after the constant; MAXDWORD, 0, 0: back at once.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = read_ms > 0 ? MAXDWORD : 0;
  timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(read_ms);
  timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWaitSlice.count());
  if (!SetCommTimeouts(handle(), &timeouts)) Lost();
  read_wait_ms_ = read_ms;
}

void WindowsLine::Write(std::uint8_t c) {
  const auto give_up = Clock::now() + stall_limit();
  for (;;) {
    ThrowIfInterrupted();
    DWORD written = 0;
    const BOOL done = WriteFile(handle(), &c, 1, &written, nullptr);
    if (written == 1) {
      NoteWritten();
      return;
    }
    // A write that timed out wrote nothing: flow control holds the port,
    // or without it an adapter that sends nothing.
    if (!done && GetLastError() != ERROR_TIMEOUT && GetLastError() != ERROR_SEM_TIMEOUT) Lost();
    if (Clock::now() >= give_up) throw WriteStalled();
  }
}

void WindowsLine::CheckErrors(COMSTAT* status) {
  DWORD errors = 0;
  if (!ClearCommError(handle(), &errors, status)) Lost();
  if (const auto wrong_rate = errors_.Note(errors)) throw LinkFailure(*wrong_rate);
}

int WindowsLine::Held() {
  COMSTAT status{};
  CheckErrors(&status);
  if (status.cbOutQue > 0) return static_cast<int>(status.cbOutQue);
  // The driver's queue is empty once the adapter has the characters, but
  // the adapter still sends them: the old settings must wait for that.
  return WireBusy(kAdapterHold) ? 1 : 0;
}

std::optional<std::uint8_t> WindowsLine::Read(Clock::time_point deadline) {
  return ReadInSlices(deadline, [this](int slice_ms) -> std::optional<std::uint8_t> {
    SetReadWait(slice_ms);
    std::uint8_t c = 0;
    DWORD got = 0;
    // A read that fails is an adapter pulled out, or a port gone, when the
    // port's state cannot be read either; so is one that gives nothing
    // from such a port (Wine's pseudo-terminal whose other side closed).
    // A port still there tells what went wrong.
    if (!ReadFile(handle(), &c, 1, &got, nullptr)) {
      const DWORD error = GetLastError();
      CheckErrors();
      ThrowIfInterrupted();
      throw LinkFailure("cannot read from " + name() + ": " +
                        std::strerror(files::ErrnoOfWindowsError(error)));
    }
    CheckErrors();
    if (got == 1) return c;
    return std::nullopt;
  });
}

void WindowsLine::SleepUntil(Clock::time_point until) {
  for (auto now = Clock::now(); now < until; now = Clock::now()) {
    const auto whole = std::chrono::floor<std::chrono::milliseconds>(until - now);
    if (whole.count() > 0) {
      Sleep(static_cast<DWORD>(whole.count()));
    } else {
      SwitchToThread();
    }
  }
}

}  // namespace

std::unique_ptr<Line> OpenSerialPort(const std::string& port, const LineOptions& options) {
  return std::make_unique<WindowsLine>(std::make_unique<SavedLineSettings>(port), port, options);
}

}  // namespace tapelink
