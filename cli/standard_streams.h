#pragma once
// The program's three standard descriptors, at its start and at its end.
//
// A descriptor of 0-2 that the caller left closed would be handed to the
// first file opened, and messages meant for standard error would land in
// it: each is opened on /dev/null first (console.h, which on Windows also
// puts them in binary mode). What the program prints goes to
// standard output through a buffer of its own that keeps the system's
// reason of the first failed write (CLI11 flushes its --help itself, and
// stdio forgets why a flush failed); at the end the rest is written out,
// and a failure there or before (a full disk) is the user's to see, in GNU
// tools' words.
namespace cli {

void OpenStandardStreams();

// The exit status: `status`, or 1 at least when standard output failed,
// after "qorpaper: write error: REASON".
int FinishStandardOutput(int status);

}  // namespace cli
