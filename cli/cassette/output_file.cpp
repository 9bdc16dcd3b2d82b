#include "output_file.h"

#include <cstring>

#include "cassette_failure.h"
#include "tape/conversion_messages.h"
#include "tape/replaced_output.h"

namespace cassette {

void WriteReplaced(const std::string& path, const std::function<void(const std::string&)>& write) {
  tape::ReplacedOutput output(path, tape::ReplacedOutput::Keep::kOnlySuccess);
  if (const int code = output.Begin(); code != 0) {
    throw CassetteFailure(output.FolderFailure().value_or(tape::OpenFailureMessage(path) + ": " +
                                                          std::strerror(code)));
  }
  write(output.WritePath());
  if (const int code = output.Finish(true); code != 0)
    throw CassetteFailure(tape::WriteFailureMessage(path) + ": " + std::strerror(code));
}

}  // namespace cassette
