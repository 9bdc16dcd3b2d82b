#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "console.h"

namespace cli {

namespace {

UINT console_code_page = 0;

// The console keeps its code page after the program; cmd's own output
// would read wrong in UTF-8 afterwards.
void RestoreConsoleCodePage() { ::SetConsoleOutputCP(console_code_page); }

}  // namespace

void PrepareStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) ::_setmode(fd, _O_BINARY);
  console_code_page = ::GetConsoleOutputCP();
  if (console_code_page != 0 && console_code_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    std::atexit(RestoreConsoleCodePage);
  }
}

bool IsTerminal(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace cli
