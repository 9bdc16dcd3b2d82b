#include <memory>
#include <string>

#include "commands.h"
#include "control/conversion_control.h"
#include "control/file_type.h"
#include "control/log_timestamp.h"
#include "conversion_run.h"
#include "fitting_image.h"
#include "partial_option.h"
#include "start_option.h"
#include "terminal.h"

namespace cli {

namespace {

struct ConvertOptions {
  std::string start;
  bool start_given = false;
  bool partial = false;
  std::string input;
  std::string output;
};

// The window's own sequence: choose the input, the output, leave the
// start-address box (when an address was typed), press Convert. The two
// types choose the direction, and refuse, exactly as there.
int RunConvert(const ConvertOptions& options, const CommandContext& context) {
  TerminalConversion conversion(context.verbose, options.output, KeepOf(options.partial));
  // The binary channel stays the conversion's; the control gets it checked.
  auto owned_image =
      std::make_unique<FittingImage>(conversion.binary(), conversion.binary_buffer());
  FittingImage& image = *owned_image;
  control::ConversionControl control(conversion.port(), conversion.TakePapertape(),
                                     std::move(owned_image), control::LogTimestamp);
  control.ResetSettings();
  control.SelectInputFile(options.input);
  control.SelectOutputFile(options.output);
  if (options.start_given) {
    if (!control.SetStartAddress(options.start)) return kUsageError;
    if (control.settings().infiletype == control::kPapertapeType)
      PrintError("--start is ignored: a papertape input holds its own load addresses");
  }
  image.set_start(control.settings().startaddr);
  return conversion.Run([&] { control.StartConversion(); });
}

}  // namespace

void AddConvertCommand(CLI::App& app, CommandContext& context) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* command = app.add_subcommand(
      "convert",
      "Convert as the window does: an input of type PAP to binary, any other to papertape");
  CLI::Option* start = AddStartOption(*command, options->start);
  AddPartialFlag(*command, options->partial);
  command
      ->add_option("INPUT", options->input,
                   "Input file; its type (what follows the last dot) chooses the direction")
      ->required();
  command->add_option("OUTPUT", options->output, "Output file, of another type")->required();
  command->callback([options, start, &context] {
    options->start_given = start->count() > 0;
    context.status = RunConvert(*options, context);
  });
}

}  // namespace cli
