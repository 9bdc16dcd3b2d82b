#pragma once
// What the converting subcommands share: the buffered channels ("-" is
// standard input or output), and one conversion run against the terminal.
#include <functional>
#include <memory>

#include "tape/buffered_byte_channel.h"
#include "terminal_port.h"

namespace cli {

std::unique_ptr<tape::BufferedByteChannel> MakeChannel();

// The papertape and the binary channel, in whichever roles the conversion
// gives them; both watched, so that the one that is written is written out
// before anything is reported.
struct TerminalChannels {
  std::unique_ptr<tape::BufferedByteChannel> papertape;
  std::unique_ptr<tape::BufferedByteChannel> binary;
};
TerminalChannels WatchedChannels(TerminalPort& port);

// Runs `conversion`: a failure that ends it is shown as the window's error
// box would show it, the outputs are written out. Gives the exit status.
int RunConversion(TerminalPort& port, const std::function<void()>& conversion);

}  // namespace cli
