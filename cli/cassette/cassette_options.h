#pragma once
// What to-audio and from-audio share on their command lines: the record ID
// as two hex digits, and the message for a failure that ends the command.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cassette {

// "01", "$01" or "0x01"; none for anything else, after saying why.
std::optional<std::uint8_t> ParseRecordId(const std::string& text);

// Runs `command`: a CassetteFailure is shown and gives status 1.
int RunCassetteCommand(const std::function<int()>& command);

}  // namespace cassette
