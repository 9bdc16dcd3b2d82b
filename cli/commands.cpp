#include "commands.h"

namespace cli {

void AddCommands(CLI::App& app, CommandContext& context) {
  AddToTapeCommand(app, context);
  AddToBinaryCommand(app, context);
  AddConvertCommand(app, context);
  AddCheckCommand(app, context);
  AddToAudioCommand(app, context);
  AddFromAudioCommand(app, context);
  AddSendCommand(app, context);
  AddReceiveCommand(app, context);
  AddTerminalCommand(app, context);
  AddPortsCommand(app, context);
}

}  // namespace cli
