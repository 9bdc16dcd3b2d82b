#include "start_option.h"

namespace cli {

namespace {

// The box reads an empty text as 0; typed on a command line it is far more
// likely an unset variable than $0000.
CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        return text.empty() ? "the address is empty" : std::string();
      },
      "");
}

}  // namespace

CLI::Option* AddStartOption(CLI::App& command, std::string& text, const std::string& help) {
  return command.add_option("-s,--start", text, help)->type_name("ADDR")->check(NotEmpty());
}

}  // namespace cli
