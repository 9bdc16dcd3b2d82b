#include "output_file.h"

#include <cstring>
#include <fstream>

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

void WriteReplacedBytes(const std::string& path, const std::string& bytes) {
  WriteReplaced(path, [&](const std::string& write_path) {
    std::ofstream file(write_path, std::ios::binary | std::ios::trunc);
    if (!file) throw CassetteFailure(tape::OpenFailureMessage(path));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (file.fail()) throw CassetteFailure(tape::WriteFailureMessage(path));
  });
}

}  // namespace cassette
