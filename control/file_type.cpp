#include "file_type.h"

namespace control {

std::string FileTypeOf(const std::string& path) {
  const auto found = path.find_last_of("./:");
  if (found == std::string::npos || path[found] != '.') return {};
  std::string type = path.substr(found + 1);
  for (char& c : type) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return type;
}

}  // namespace control
