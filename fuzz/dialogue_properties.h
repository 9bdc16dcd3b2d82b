#pragma once
// The properties of the KIM-1 monitor dialogue against any answers, shared
// by its fuzz target and the replay test. The input says what is done and
// how the line spoils the monitor's side; gives a description of the first
// property that broke.
//
// Input: byte 0 the operation (low three bits: wake alone, then load, load
// and verify, dump, go, or listen for a dump), whether the dialogue checks
// echoes (bit 3: not), whether the monitor echoes (bit 4: not), whether the
// monitor is silent and the rest of the input is all that ever comes, at
// once (bit 5), and the baud rate (bits 6-7: 1200, 2400, 4800, 9600).
// Byte 1 the image's length and place, byte 2 the timeout. The rest spoils
// the monitor's characters on their way back, one step for each while it
// lasts: 00-7F passes it, 80-9F puts the next input byte in its place, A0-BF
// drops it, C0-DF puts the next input byte before it, E0-FF holds it back
// (low five bits) times 50 ms more.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fuzzing {

// Every run ends in success or in a LinkFailure with a message, nothing
// else, after a bounded number of reads and virtual time; a monitor left
// alone that echoes as the dialogue expects always ends in success; and a
// load that ends in success had every character of the tape echoed before
// the answer (unless echoes are not checked) and the answer " KIM" and a
// prompt, as they came over the line; a dump taken as receive takes it
// (through the papertape reader, cut to the range asked for) came over the
// line and is what the monitor holds.
std::optional<std::string> CheckDialogue(std::span<const std::uint8_t> input);

}  // namespace fuzzing
