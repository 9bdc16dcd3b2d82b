#pragma once
// The -s/--start option of the subcommands that write a papertape.
#include <CLI/CLI.hpp>
#include <string>

namespace cli {

// Binds the option's text to `text`, which keeps its value when the option
// is not given; the text is read later by the start-address box's rules.
CLI::Option* AddStartOption(CLI::App& command, std::string& text);

}  // namespace cli
