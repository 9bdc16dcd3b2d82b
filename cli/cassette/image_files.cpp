#include "image_files.h"

#include "tape/format_table.h"

namespace cassette {

std::vector<std::uint8_t> ImageFileBytes(const std::string& path, const tape::MemoryImage& image,
                                         std::uint8_t id, std::optional<std::uint8_t> fill) {
  tape::WriteOptions options;
  options.tape_id = id;
  options.fill = fill;
  return tape::FormatOfPath(path).make_writer(options)->Write(image);
}

bool IsKimName(const std::string& path) { return tape::FormatOfPath(path).name == "kim"; }

}  // namespace cassette
