#pragma once
// That a port qorpaper used has the settings it had before, read on the
// test's side of the pseudo-terminal. The Windows build keeps a COM port's
// settings as a DCB, and Wine turns that into termios and back: what a DCB
// holds (the rate, the frame, the flow control) must come back as it was;
// what it cannot hold (echo, canonical input, HUPCL, CLOCAL, VMIN) Wine
// sets its own way on every open, on Windows there is no such thing.
#include <termios.h>

namespace link_testing {

void ExpectSettingsAsBefore(const struct termios& after, const struct termios& before);

}  // namespace link_testing
