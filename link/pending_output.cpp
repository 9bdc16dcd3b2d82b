#include "pending_output.h"

#include <exception>

namespace tapelink {

void RestoreAtEnd(bool failing, const std::function<void()>& drain,
                  const std::function<void(PendingOutput)>& restore) {
  if (failing) {
    restore(PendingOutput::kDiscard);
    return;
  }
  try {
    drain();
    restore(PendingOutput::kLetOut);
  } catch (const std::exception&) {
    restore(PendingOutput::kDiscard);
  }
}

}  // namespace tapelink
