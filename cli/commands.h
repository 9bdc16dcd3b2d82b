#pragma once
// Each subcommand registers itself on the program's CLI::App; its callback
// runs it and leaves the exit status in the context.
#include <CLI/CLI.hpp>

#include "command_context.h"

namespace cli {

void AddToTapeCommand(CLI::App& app, CommandContext& context);
void AddToBinaryCommand(CLI::App& app, CommandContext& context);
void AddConvertCommand(CLI::App& app, CommandContext& context);
void AddCheckCommand(CLI::App& app, CommandContext& context);
void AddToAudioCommand(CLI::App& app, CommandContext& context);
void AddFromAudioCommand(CLI::App& app, CommandContext& context);
void AddSendCommand(CLI::App& app, CommandContext& context);
void AddReceiveCommand(CLI::App& app, CommandContext& context);
void AddTerminalCommand(CLI::App& app, CommandContext& context);
void AddPortsCommand(CLI::App& app, CommandContext& context);

// Every subcommand, in the order --help lists them.
void AddCommands(CLI::App& app, CommandContext& context);

}  // namespace cli
