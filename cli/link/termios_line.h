#pragma once
// A pseudo-terminal, through termios. libserialport looks every port up in
// /sys/class/tty, where pseudo-terminals have no entry, so it cannot open
// them; they are what simulators and the tests offer.
#include "line_options.h"
#include "saved_line_settings.h"

namespace tapelink {

class TermiosLine final : public Line {
 public:
  // Takes over `settings`' descriptor; throws LinkFailure when the rate is
  // not one termios can name.
  TermiosLine(std::unique_ptr<SavedLineSettings> settings, std::string path, const LineOptions& options);

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }

 private:
  // Up to `slice_ms` for `events` on the descriptor.
  void WaitFor(short events, int slice_ms);

  std::unique_ptr<SavedLineSettings> settings_;
  std::string name_;
  int baud_;
};

}  // namespace tapelink
