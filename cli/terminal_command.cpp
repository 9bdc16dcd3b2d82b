#include <unistd.h>

#include <memory>

#include "cli/commands.h"
#include "cli/link_command_options.h"
#include "link/terminal_session.h"

namespace cli {

void AddTerminalCommand(CLI::App& app, CommandContext& context) {
  auto flags = std::make_shared<PortFlags>();
  CLI::App* command = app.add_subcommand(
      "terminal", "Watch the line: show what the machine sends, send what is typed; Ctrl+] leaves");
  AddPortFlags(*command, *flags);
  command->callback([flags, &context] {
    const tapelink::LineOptions options = LineOptionsOf(*flags);
    context.status = RunTransfer([&](tapelink::TransferOutput output) {
      tapelink::RunTerminal(options, STDIN_FILENO, STDOUT_FILENO, output.out);
    });
  });
}

}  // namespace cli
