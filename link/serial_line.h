#pragma once
// A serial port as a Line, each system its own way: through termios on
// Linux (serial_line_posix.cpp), through the communications API on Windows
// (serial_line_windows.cpp). Both set 8N1 at the rate asked for, with the
// flow control asked for set and read back, and the modem lines asked for;
// then wait the reset wait and throw away what came before. Nothing waits
// without a limit: writes and drains give up after the stall limit, and
// every wait looks at Ctrl+C.
//
// The settings go back when the line is destroyed: after a transfer that
// ended well, once the last character is due to have left; after a failure
// or a stop, at once, dropping what is still queued.
#include <chrono>
#include <memory>
#include <string>

#include "line.h"
#include "line_options.h"
#include "link_failure.h"

namespace tapelink {

// The one step of OpenLine that each system does its own way: the port
// named is opened, its settings saved, and set up as `options` ask.
std::unique_ptr<Line> OpenSerialPort(const std::string& port, const LineOptions& options);

// What both systems' lines keep and say alike.
class SerialLine : public Line {
 public:
  void Drain() final;
  const std::string& name() const final { return name_; }
  int baud() const final { return baud_; }
  void SetBaud(int baud, int stop_bits) final;

 protected:
  SerialLine(std::string name, const LineOptions& options);

  // Characters not yet on the wire, as far as the system tells; throws
  // LinkFailure when the line is gone.
  virtual int Held() = 0;
  // The port's rate and stop bits, the rest of its settings as they are;
  // throws LinkFailure when it does not take them.
  virtual void ApplyBaud(int baud, int stop_bits) = 0;
  // After each character written: when it is due to have left.
  void NoteWritten();
  // `beyond`: a hold after the last character's time (an adapter's).
  bool WireBusy(Clock::duration beyond = Clock::duration::zero()) const {
    return Clock::now() < wire_free_ + beyond;
  }
  // True when the line goes while an exception unwinds that came after it
  // was opened: the settings go back at once then.
  bool Failing() const;

  // A write that the port took nothing of for the stall limit.
  LinkFailure WriteStalled() const;
  LinkFailure BaudRefused() const;
  LinkFailure FlowRefused() const;
  LinkFailure ConfigureFailed(const std::string& reason) const;

  std::chrono::milliseconds stall_limit() const { return stall_limit_; }

 private:
  std::string name_;
  int baud_;
  std::chrono::milliseconds stall_limit_;
  Flow flow_;
  Clock::duration character_time_;
  Clock::time_point wire_free_;
  int exceptions_at_open_;
};

}  // namespace tapelink
