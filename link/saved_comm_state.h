#pragma once
// Keeps a COM port open with the settings it had before we touched it (its
// DCB and its time-outs), and puts them back on every way out. Windows
// opens a COM port for one program at a time, so while this is held the
// port is ours alone, and one that another program holds is refused as
// busy.
#include <windows.h>

#include <string>

#include "modem_lines.h"
#include "pending_output.h"

namespace tapelink {

class SavedCommState {
 public:
  // Opens `port` (COM3, COM10, \\.\COM10); throws LinkFailure, with what to
  // do, when it cannot.
  explicit SavedCommState(const std::string& port);
  SavedCommState(const SavedCommState&) = delete;
  SavedCommState& operator=(const SavedCommState&) = delete;
  // Restores with kDiscard unless Restore ran already.
  ~SavedCommState();

  HANDLE handle() const { return handle_; }
  const DCB& saved() const { return saved_; }
  // The restore leaves `line` as it was set: putting the DCB back would
  // otherwise raise or drop DTR at the end, and reset a machine that resets
  // on DTR.
  void KeepModemLine(ModemLine line, bool up);
  void Restore(PendingOutput pending);

 private:
  void ReleaseXoff();

  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool restored_ = false;
  DCB saved_{};
  COMMTIMEOUTS saved_timeouts_{};
};

}  // namespace tapelink
