#include "null_padded_channel.h"

namespace tape {

int NullPaddedChannel::WriteByte(std::uint8_t byte) {
  int code = ChannelWrapper::WriteByte(byte);
  for (int i = 0; code == kOk && byte == '\n' && i < nulls_; ++i) code = ChannelWrapper::WriteByte(0);
  return code;
}

}  // namespace tape
