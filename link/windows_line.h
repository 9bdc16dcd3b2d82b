#pragma once
// A COM port on Windows, through the communications API: 8N1 at the rate
// asked for, with the flow control asked for set and read back, as the
// termios line does on Linux. The port is opened without overlapped I/O;
// every read and write is bounded by the port's time-outs, one wait slice
// at a time, so that Ctrl+C is looked at between them and nothing waits
// without a limit. A failed read or write (a USB adapter pulled out) ends
// the transfer at once. Input that was waiting before the open, or that
// came during the reset wait, is thrown away.
//
// libserialport (which lists the ports) is not used for the line itself:
// the settings to put back are the port's whole DCB and its time-outs, and
// its sp_get_config/sp_set_config cover only part of the DCB (not XonLim,
// fNull, fAbortOnError, fTXContinueOnXoff...), so the handle's own calls
// are needed anyway; and its Windows side opens the port overlapped with a
// WaitCommEvent always pending, a second way of waiting beside the bounded
// reads here.
//
// The settings go back when the line is destroyed: after a transfer that
// ended well, once the last character is due to have left; after a failure
// or a stop, at once, dropping what is still queued. While the line is
// open, the system's timer runs at 1 ms, so that the pacing's short waits
// are not stretched to its usual 15.6 ms.
#include <memory>
#include <optional>

#include "line_options.h"
#include "saved_comm_state.h"

namespace tapelink {

class WindowsLine final : public Line {
 public:
  // Takes over `port`; throws LinkFailure when the rate or the flow control
  // cannot be set, or a modem line asked for.
  WindowsLine(std::unique_ptr<SavedCommState> port, std::string name, const LineOptions& options);
  ~WindowsLine() override;

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }
  // Never short: Windows sleeps whole milliseconds, rounded down, and
  // std::this_thread::sleep_until sleeps once, so the pacing's waits of a
  // fraction of a millisecond would come short. Whole milliseconds are
  // slept, what is left waited out by the clock.
  void SleepUntil(Clock::time_point until) override;

 private:
  void Configure(const LineOptions& options);
  // A read returns once a character is there, or after `read_ms`.
  void SetReadWait(int read_ms);
  // Characters not yet on the wire, as far as can be told: the driver's
  // queue, else the time the characters written need at the line's rate.
  int Held();

  std::unique_ptr<SavedCommState> port_;
  std::string name_;
  int baud_;
  std::chrono::milliseconds stall_limit_;
  Clock::duration character_time_;
  Clock::time_point wire_free_;
  std::optional<int> read_wait_ms_;
  int exceptions_at_open_;
};

}  // namespace tapelink
