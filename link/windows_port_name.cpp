#include "windows_port_name.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace tapelink {

namespace {

bool IsComName(const std::string& port) {
  if (port.size() < 4 || port.size() > 6) return false;
  const auto upper = [](unsigned char c) { return std::toupper(c); };
  std::string prefix = port.substr(0, 3);
  std::transform(prefix.begin(), prefix.end(), prefix.begin(), upper);
  return prefix == "COM" && std::all_of(port.begin() + 3, port.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

std::wstring DevicePathOf(const std::string& port) {
  return Wide(IsComName(port) ? "\\\\.\\" + port : port);
}

}  // namespace tapelink
