#pragma once
// A second reading of the start-address integer syntax, built on
// std::from_chars, to check the real one against.
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzzing {

std::optional<std::int32_t> ReferenceReadInteger(std::string_view text);

}  // namespace fuzzing
