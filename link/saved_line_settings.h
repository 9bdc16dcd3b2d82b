#pragma once
// Keeps a serial device open with the settings it had before we touched it,
// and puts them back on every way out. Held for the whole transfer, so the
// last close of the device comes after the restore. While held, the port is
// ours alone: another program that holds it already (TIOCEXCL, flock, a
// UUCP lock) makes the open fail as busy, and others are kept out likewise.
#include <termios.h>

#include <string>

#include "pending_output.h"

namespace tapelink {

class SavedLineSettings {
 public:
  // Opens `path` (a symlink such as /dev/serial/by-id/... is followed)
  // without becoming its controlling terminal and without waiting for
  // carrier; throws LinkFailure, with what to do, when it cannot.
  explicit SavedLineSettings(const std::string& path);
  SavedLineSettings(const SavedLineSettings&) = delete;
  SavedLineSettings& operator=(const SavedLineSettings&) = delete;
  // Restores with kDiscard unless Restore ran already.
  ~SavedLineSettings();

  int fd() const { return fd_; }
  // The restore leaves HUPCL off, so that closing the port does not drop
  // DTR: a machine that resets on DTR stays up until the next run.
  void KeepModemLinesUp();
  void Restore(PendingOutput pending);

 private:
  void TakeExclusively(const std::string& path);
  void ReleaseXoff();

  int fd_ = -1;
  bool restored_ = false;
  struct termios saved_ {};
};

}  // namespace tapelink
