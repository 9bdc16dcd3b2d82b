#pragma once
// Keeps a serial device open with the settings it had before we touched it,
// and puts them back when destroyed, on every way out. Held for the whole
// transfer, so the last close of the device comes after the restore.
#include <termios.h>

#include <string>

namespace tapelink {

class SavedLineSettings {
 public:
  // Opens `path` without becoming its controlling terminal and without
  // waiting for carrier; throws LinkFailure when it cannot.
  explicit SavedLineSettings(const std::string& path);
  SavedLineSettings(const SavedLineSettings&) = delete;
  SavedLineSettings& operator=(const SavedLineSettings&) = delete;
  ~SavedLineSettings();

  int fd() const { return fd_; }
  bool IsPseudoTerminal() const;

 private:
  int fd_ = -1;
  struct termios saved_ {};
};

}  // namespace tapelink
