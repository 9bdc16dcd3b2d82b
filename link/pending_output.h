#pragma once
// How a port's settings go back when its line is destroyed, on every
// system: after a transfer that ended well, once what was written has left;
// after a failure or a stop, or when the last characters cannot leave
// (Ctrl+C, flow control holding them), at once, dropping what is queued.
#include <functional>

namespace tapelink {

// What happens to characters still on their way when the settings go back.
enum class PendingOutput {
  kLetOut,   // they leave first: a transfer that ended well
  kDiscard,  // they are dropped: a failure or a stop, and nothing may block
};

// `failing`: the line goes while an exception unwinds. `drain` waits for
// what was written (and may throw); `restore` puts the settings back.
void RestoreAtEnd(bool failing, const std::function<void()>& drain,
                  const std::function<void(PendingOutput)>& restore);

}  // namespace tapelink
