#pragma once
// DTR and RTS, the lines a port drives besides its data. Linux raises both
// on every open, Windows as the port's settings say; a machine that resets
// on DTR (the Arduino-based KIM Uno) then reboots, unless DTR was left up by
// the run before (see KeepModemLinesUp). Behind an interface, since only a
// real adapter has them: a pseudo-terminal refuses both.
#include <string>

#include "line_options.h"

namespace tapelink {

enum class ModemLine { kDtr, kRts };

class ModemLines {
 public:
  virtual ~ModemLines() = default;
  // Raises or lowers `line`; the system's reason when the port cannot,
  // empty when done.
  virtual std::string Set(ModemLine line, bool up) = 0;
};

// Sets the lines `options` asks for and leaves the others alone; throws
// LinkFailure naming the line `port` cannot set.
void ApplyModemLines(const LineOptions& options, ModemLines& lines, const std::string& port);

}  // namespace tapelink
