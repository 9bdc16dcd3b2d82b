#pragma once
// A pseudo-terminal held by the test itself: the port's side (the slave,
// which qorpaper opens by name) and the far side (the master), where the
// test plays the machine. Both close with it.
#include <termios.h>

#include <chrono>
#include <string>

#include "program_under_test.h"

namespace link_testing {

class PtyPair {
 public:
  PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  ~PtyPair();

  // Settings a program left on the port: 300 baud, cooked, echoing, with
  // HUPCL, and the flow control given. Returns them as the port now has them.
  struct termios LeaveCooked(tcflag_t iflag_extra = 0, tcflag_t cflag_extra = 0);
  // The port's settings, read from the far side.
  struct termios Settings() const;
  speed_t Speed() const;
  // Writes `text` on the far side and waits until the port can read it.
  void Say(const std::string& text);
  // X-OFF from the far side: a port that obeys it stops sending.
  void SendXoff();
  // Waits up to `limit` for `byte` on the far side; everything before it is
  // dropped.
  bool AwaitByte(unsigned char byte, std::chrono::milliseconds limit);
  // What the far side got within `limit` of quiet.
  std::string Heard(std::chrono::milliseconds quiet);
  // The far side goes: the port hangs up.
  void CloseFarSide();

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& port() const { return port_; }
  // The name qorpaper opens the port by (see PortAlias).
  const std::string& name() const { return alias_.name(); }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string port_;
  PortAlias alias_;
};

}  // namespace link_testing
