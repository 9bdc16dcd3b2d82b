#pragma once
// Wraps a papertape output and writes N NUL characters after every LF that
// goes through it: after each data record's CR LF, as the KIM-1's own dump
// does to give a slow loader time. The end record has no line end, so none
// follow it and the tape still ends with its last checksum digit. Readers
// skip NUL as filler.
#include <cstdint>

#include "byte_channel.h"

namespace tape {

class NullPaddedChannel final : public ByteChannel {
 public:
  NullPaddedChannel(ByteChannel& inner, int nulls) : inner_(inner), nulls_(nulls) {}

  int OpenRead(const std::string& path) override { return inner_.OpenRead(path); }
  int Create(const std::string& path) override { return inner_.Create(path); }
  int ReadByte(std::uint8_t& byte) override { return inner_.ReadByte(byte); }
  int WriteByte(std::uint8_t byte) override;
  std::int64_t Size() override { return inner_.Size(); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }

 private:
  ByteChannel& inner_;
  int nulls_;
};

}  // namespace tape
