#include "qorpaper_app.h"

#include <CLI/CLI.hpp>
#include <exception>

#include "commands.h"
#include "terminal.h"

namespace cli {

namespace {

int UsageError(const CLI::ParseError& error) {
  PrintError(error.what());
  PrintError(std::string("try '") + kProgramName + " --help' for more information");
  return kUsageError;
}

}  // namespace

int RunQorpaper(int argc, char** argv) {
  CLI::App app("Converts 6502 program images between binary files and MOS Technology papertapes.",
               kProgramName);
  app.set_version_flag("--version", std::string(kProgramName) + " " + QOR_VERSION);
  CommandContext context;
  app.add_flag("-v,--verbose", context.verbose, "The lines of the activity log, on standard error");
  app.require_subcommand(1);
  // -v may follow the subcommand too.
  app.fallthrough();
  AddCommands(app, context);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);  // --help, --version
  } catch (const CLI::ParseError& error) {
    return UsageError(error);
  } catch (const std::exception& failure) {
    // Beyond what the window would show (out of memory holding a pipe).
    PrintError(failure.what());
    return kMessageShown;
  }
  return context.status;
}

}  // namespace cli
