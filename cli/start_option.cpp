#include "start_option.h"

namespace cli {

CLI::Option* AddStartOption(CLI::App& command, std::string& text) {
  return command
      .add_option("-s,--start", text,
                  "Load address of the first byte of a papertape written: $1000, 0x1000 or 4096 "
                  "(default $0200)")
      ->type_name("ADDR");
}

}  // namespace cli
