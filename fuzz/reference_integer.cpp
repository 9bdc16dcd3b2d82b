#include "reference_integer.h"

#include <charconv>

namespace fuzzing {

namespace {

// The digits after the sign and the mark: the number base and the digits.
struct Number {
  int base = 10;
  std::string_view digits;
};

Number SplitMark(std::string_view rest) {
  for (const std::string_view mark : {"0x", "0X", "$", "x", "X"}) {
    if (rest.starts_with(mark)) return {16, rest.substr(mark.size())};
  }
  return {10, rest};
}

std::optional<std::uint64_t> DigitsValue(const Number& number) {
  std::string_view digits = number.digits;
  if (digits.empty()) return std::nullopt;
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  // Beyond these no value fits; from_chars would still take them.
  if (digits.size() > (number.base == 16 ? 8u : 10u)) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, number.base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ReferenceReadInteger(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const Number number = SplitMark(text.substr(at));
  const auto value = DigitsValue(number);
  if (!value) return std::nullopt;
  if (number.base == 16) {
    const auto pattern = static_cast<std::uint32_t>(*value);
    return static_cast<std::int32_t>(negative ? ~pattern + 1u : pattern);
  }
  const std::int64_t signed_value = negative ? -static_cast<std::int64_t>(*value)
                                             : static_cast<std::int64_t>(*value);
  if (signed_value < INT32_MIN || signed_value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(signed_value);
}

}  // namespace fuzzing
