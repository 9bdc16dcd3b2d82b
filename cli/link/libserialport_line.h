#pragma once
// A serial port through libserialport: real devices (ttyS, ttyUSB, ttyACM).
#include <libserialport.h>

#include <memory>

#include "line_options.h"
#include "saved_line_settings.h"

namespace tapelink {

class LibSerialPortLine final : public Line {
 public:
  // Keeps `settings` (the device as it was) until after sp_close.
  LibSerialPortLine(std::unique_ptr<SavedLineSettings> settings, const std::string& path,
                    const LineOptions& options);
  LibSerialPortLine(const LibSerialPortLine&) = delete;
  LibSerialPortLine& operator=(const LibSerialPortLine&) = delete;
  ~LibSerialPortLine() override;

  void Write(std::uint8_t c) override;
  void Drain() override;
  std::optional<std::uint8_t> Read(Clock::time_point deadline) override;
  const std::string& name() const override { return name_; }
  int baud() const override { return baud_; }

 private:
  void Check(sp_return result, const std::string& what) const;

  // First, so that it is destroyed last: the restore follows sp_close.
  std::unique_ptr<SavedLineSettings> settings_;
  std::string name_;
  int baud_;
  sp_port* port_ = nullptr;
  bool open_ = false;
};

}  // namespace tapelink
