#pragma once
// DTR and RTS, the lines a port drives besides its data. Linux raises both
// on every open; a machine that resets on DTR (the Arduino-based KIM Uno)
// then reboots, unless DTR was left up by the run before (see
// SavedLineSettings::KeepModemLinesUp). Behind an interface, since only a
// real adapter has them: a pseudo-terminal refuses both.
#include <string>

#include "line_options.h"

namespace tapelink {

class ModemLines {
 public:
  virtual ~ModemLines() = default;
  // Raises or lowers `line` (TIOCM_DTR or TIOCM_RTS); false when the port
  // cannot, with errno set.
  virtual bool Set(int line, bool up) = 0;
};

// The lines of an open port, through TIOCMBIS and TIOCMBIC.
class DescriptorModemLines final : public ModemLines {
 public:
  explicit DescriptorModemLines(int fd) : fd_(fd) {}
  bool Set(int line, bool up) override;

 private:
  int fd_;
};

// Sets the lines `options` asks for and leaves the others alone; throws
// LinkFailure naming the line `port` cannot set.
void ApplyModemLines(const LineOptions& options, ModemLines& lines, const std::string& port);

}  // namespace tapelink
