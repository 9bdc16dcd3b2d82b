#pragma once
// The modem lines of an open COM port, through EscapeCommFunction; each one
// set is kept so when the port's settings go back.
#include "modem_lines.h"
#include "saved_comm_state.h"

namespace tapelink {

class CommModemLines final : public ModemLines {
 public:
  explicit CommModemLines(SavedCommState& port) : port_(port) {}
  std::string Set(ModemLine line, bool up) override;

 private:
  SavedCommState& port_;
};

}  // namespace tapelink
