#pragma once
// The commands behind the window: conversion settings, Convert, and the
// activity log. One instance lives for the whole run; the window calls it
// from its handlers and it reaches the window only through WindowPort.
//
// Failures found by the commands are shown with ShowMessage. A failure that
// ends a whole command (files::CommandFailure: a run-time I/O error, a log
// file that cannot be written) escapes to the caller, which shows it in the
// error box.
#include <functional>
#include <memory>
#include <string>

#include "conversion_settings.h"
#include "files/byte_channel.h"
#include "tape/reporter.h"
#include "window_port.h"

namespace control {

class ConversionControl final : private tape::Reporter {
 public:
  using Clock = std::function<std::string()>;

  // Real files and the user's clock and regional settings.
  explicit ConversionControl(WindowPort& window);
  // Channels and clock of the caller's choosing, for tests and tools.
  ConversionControl(WindowPort& window, std::unique_ptr<files::ByteChannel> papertape,
                    std::unique_ptr<files::ByteChannel> binary, Clock timestamp);
  ~ConversionControl() override;

  // Settings.
  void ResetSettings();
  void SelectInputFile(const std::string& path);
  void SelectOutputFile(const std::string& path);
  // False when the text was rejected (its message has been dismissed);
  // startaddr is then back at 512 and the caller puts "$0200" in the box.
  bool SetStartAddress(const std::string& text);

  // Convert.
  void StartConversion();

  // Log.
  void ClearLog();
  void WriteLogHeader();
  void AddLogLine(const std::string& line) override;
  void SaveLog();

  const ConversionSettings& settings() const { return settings_; }

 private:
  void ShowMessage(const std::string& text) override;

  WindowPort& window_;
  std::unique_ptr<files::ByteChannel> papertape_;
  std::unique_ptr<files::ByteChannel> binary_;
  Clock timestamp_;
  ConversionSettings settings_;
};

}  // namespace control
