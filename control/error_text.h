#pragma once
#include <string>

namespace control {

// The error box's text for a failure: its own text with "." appended when
// the last character's code is above that of ".".
std::string ErrorBoxText(const std::string& failure);

inline constexpr const char* kApplicationTitle = "DOROROVA";

}  // namespace control
