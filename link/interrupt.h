#pragma once
// Ctrl+C during a transfer: the handler only notes the signal; the transfer
// looks at the note between characters and while it waits, and unwinds with
// LinkInterrupted, so every destructor (the port's settings among them) runs.
namespace tapelink {

class InterruptGuard {
 public:
  // Catches SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE until destroyed;
  // the handlers before are put back then.
  InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  ~InterruptGuard();
};

// Throws LinkInterrupted once a caught signal has arrived.
void ThrowIfInterrupted();

}  // namespace tapelink
