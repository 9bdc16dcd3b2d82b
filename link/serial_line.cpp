#include "serial_line.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "line_wait.h"

namespace tapelink {

SerialLine::SerialLine(std::string name, const LineOptions& options)
    : name_(std::move(name)),
      baud_(options.baud),
      stall_limit_(options.stall_limit),
      flow_(options.flow),
      character_time_(CharacterDuration(options.baud)),
      wire_free_(Clock::now()),
      exceptions_at_open_(std::uncaught_exceptions()) {}

void SerialLine::Drain() {
  DrainInSlices([this] { return Held(); }, character_time_, stall_limit_, name_);
}

void SerialLine::SetBaud(int baud, int stop_bits) {
  Drain();
  baud_ = baud;
  ApplyBaud(baud, stop_bits);
  // A start bit, 8 data bits and the stop bits.
  character_time_ = CharacterDuration(baud) * (9 + stop_bits) / 10;
}

void SerialLine::NoteWritten() {
  wire_free_ = std::max(Clock::now(), wire_free_) + character_time_;
}

bool SerialLine::Failing() const { return std::uncaught_exceptions() > exceptions_at_open_; }

LinkFailure SerialLine::WriteStalled() const {
  return LinkFailure(WriteStallMessage(name_, flow_));
}

LinkFailure SerialLine::BaudRefused() const {
  return LinkFailure(name_ + " cannot be set to " + std::to_string(baud_) + " baud");
}

LinkFailure SerialLine::FlowRefused() const {
  return LinkFailure(name_ + " does not keep the flow control asked for (--flow)");
}

LinkFailure SerialLine::ConfigureFailed(const std::string& reason) const {
  return LinkFailure("cannot configure " + name_ + ": " + reason);
}

}  // namespace tapelink
