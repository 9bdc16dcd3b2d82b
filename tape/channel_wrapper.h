#pragma once
// A channel that hands every call on to another one, for a wrapper that
// changes only some of them: it overrides those and calls this class's
// for the rest of the work.
#include <cstdint>
#include <string>

#include "byte_channel.h"

namespace tape {

class ChannelWrapper : public ByteChannel {
 public:
  explicit ChannelWrapper(ByteChannel& inner) : inner_(inner) {}

  int OpenRead(const std::string& path) override { return inner_.OpenRead(path); }
  int Create(const std::string& path) override { return inner_.Create(path); }
  int ReadByte(std::uint8_t& byte) override { return inner_.ReadByte(byte); }
  int WriteByte(std::uint8_t byte) override { return inner_.WriteByte(byte); }
  std::int64_t Size() override { return inner_.Size(); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }

 private:
  ByteChannel& inner_;
};

}  // namespace tape
