#include "byte_channel.h"

namespace tape {

ChannelGuard::~ChannelGuard() {
  if (!channel_.IsOpen()) return;
  try {
    channel_.Close();
  } catch (...) {
  }
}

}  // namespace tape
