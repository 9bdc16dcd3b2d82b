#pragma once
// A log's text as its lines, each without its CR LF; a last line without
// one counts too.
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

}  // namespace testing_support
