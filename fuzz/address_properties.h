#pragma once
// The properties the start-address fuzzer asserts, shared with the replay
// test. Gives a description of the first property that broke.
#include <optional>
#include <string>
#include <string_view>

namespace fuzzing {

// The text as typed into the start-address box: the integer reading agrees
// with the reference, an accepted value reads back from its own decimal and
// hex forms, and the command shows exactly the one message it must.
std::optional<std::string> CheckStartAddressText(std::string_view text);

}  // namespace fuzzing
