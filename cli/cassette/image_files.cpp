#include "image_files.h"

#include <unistd.h>

#include "tape/format_table.h"
#include "tape/whole_file.h"

namespace cassette {

tape::MemoryImage ReadImage(const std::string& path, std::uint32_t start) {
  const bool piped = path == "-";
  const std::vector<std::uint8_t> bytes =
      piped ? tape::ReadToEnd(STDIN_FILENO, "standard input") : tape::ReadWholeFile(path);
  const tape::FileFormat& format = piped ? tape::RecogniseFormat(bytes) : tape::FormatOfPath(path);
  return format.make_reader({start})->Read(bytes, path);
}

std::vector<std::uint8_t> ImageFileBytes(const std::string& path, const tape::MemoryImage& image,
                                         std::uint8_t id, std::optional<std::uint8_t> fill) {
  tape::WriteOptions options;
  options.tape_id = id;
  options.fill = fill;
  return tape::FormatOfPath(path).make_writer(options)->Write(image);
}

bool IsKimName(const std::string& path) { return tape::FormatOfPath(path).name == "kim"; }

}  // namespace cassette
