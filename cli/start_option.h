#pragma once
// The -s/--start option: where the first byte of a binary image goes.
#include <CLI/CLI.hpp>
#include <string>

namespace cli {

inline constexpr const char* kWrittenTapeStartHelp =
    "Load address of the first byte of a papertape written: $1000, 0x1000 or 4096 (default "
    "$0200)";

// Binds the option's text to `text`, which keeps its value when the option
// is not given; the text is read later by the start-address box's rules.
// `help` says what the address is of, for a subcommand that reads it.
CLI::Option* AddStartOption(CLI::App& command, std::string& text,
                            const std::string& help = kWrittenTapeStartHelp);

}  // namespace cli
