#include "whole_number.h"

#include <charconv>
#include <string>

namespace cli {

CLI::Validator WholeNumberFrom(int low, int high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  return CLI::Validator(
      [low, high, range](std::string& text) -> std::string {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::invalid_argument || end != text.data() + text.size())
          return text + " is not a number";
        if (error != std::errc() || value < low || value > high)
          return text + " is not from " + range;
        return {};
      },
      range);
}

}  // namespace cli
