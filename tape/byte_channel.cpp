#include "byte_channel.h"

namespace tape {

ChannelGuard::~ChannelGuard() {
  try {
    channel_.Close();
  } catch (...) {
  }
}

}  // namespace tape
