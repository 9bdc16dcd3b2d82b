#pragma once
// The modem lines of a port open on a descriptor, through TIOCMBIS and
// TIOCMBIC.
#include "modem_lines.h"

namespace tapelink {

class DescriptorModemLines final : public ModemLines {
 public:
  explicit DescriptorModemLines(int fd) : fd_(fd) {}
  std::string Set(ModemLine line, bool up) override;

 private:
  int fd_;
};

}  // namespace tapelink
