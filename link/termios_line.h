#pragma once
// Every serial port, through termios: 8N1 raw at the rate asked for, with
// the flow control asked for set and read back (a port left with crtscts by
// another program must not keep it). Nothing here waits without a limit:
// writes and drains give up after the stall limit, every wait looks at
// Ctrl+C, and a hang-up (a USB adapter pulled out) ends the transfer at
// once. Input that was waiting before the open, or that came during the
// reset wait, is thrown away.
//
// The settings go back when the line is destroyed: after a transfer that
// ended well, once the last character is due to have left (a CH340 or a
// PL2303 holds one after the kernel says it is gone); after a failure or a
// stop, at once, dropping what is still queued.
#include <optional>

#include "line_options.h"
#include "saved_line_settings.h"

namespace tapelink {

class TermiosLine final : public Line {
 public:
  // Takes over `settings`' descriptor; throws LinkFailure when the rate or
  // the flow control cannot be set, or a modem line asked for.
  TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path,
              const LineOptions& options);
  ~TermiosLine() override;

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }

 private:
  void Configure(const LineOptions& options);
  // Up to `slice_ms` for `events`; true when the line hung up meanwhile.
  bool HungUpWaitingFor(short events, int slice_ms);
  // Characters not yet on the wire, as far as can be told: the kernel's
  // queue, then the transmitter (where the driver tells), else the time
  // the characters written need at the line's rate.
  int Held();

  std::unique_ptr<SavedLineSettings> settings_;
  std::string name_;
  int baud_;
  std::chrono::milliseconds stall_limit_;
  Clock::duration character_time_;
  // When the last character written is due to have left.
  Clock::time_point wire_free_;
  std::optional<bool> tells_transmitter_;
  int exceptions_at_open_;
};

// The termios speed for `baud`; B0 when termios has none.
speed_t SpeedOf(int baud);

}  // namespace tapelink
