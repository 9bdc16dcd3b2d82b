#pragma once
// Where the program meets the system's standard descriptors and console.
// console_posix.cpp: Linux's terminals. console_windows.cpp: all three in
// binary mode, so no CR LF enters an image or a WAV, and a console shown
// UTF-8, so that non-ASCII names in messages read right.
namespace cli {

// Makes descriptors 0-2 ready before anything is read or written (Linux
// opens a closed one on /dev/null, so that no file is opened in its place).
void PrepareStandardDescriptors();

// Whether `fd` is a terminal (a console window on Windows; never the NUL
// device, which a character-device test would take for one).
bool IsTerminal(int fd);

}  // namespace cli
