#include "activity_log.h"

namespace control {

void AddLogLine(WindowPort& window, const std::string& line) {
  const std::string text = window.LogViewText();
  if (text.empty() || text.ends_with("\r\n")) {
    window.AppendLogText(line + "\r\n");
  } else {
    window.AppendLogText("\r\n" + line);
  }
}

}  // namespace control
