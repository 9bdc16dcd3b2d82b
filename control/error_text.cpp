#include "error_text.h"

namespace control {

std::string ErrorBoxText(const std::string& failure) {
  if (!failure.empty() && static_cast<unsigned char>(failure.back()) > '.') return failure + ".";
  return failure;
}

}  // namespace control
