#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "file_descriptor.h"
#include "wide_text.h"

namespace tape {

namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// The name goes to the system in UTF-16; the file is binary (no CR LF) and
// not inherited. Windows refuses a folder with EACCES; it is told as Linux
// tells it.
int OpenFile(const std::string& path, int flags, int& fd) {
  const std::wstring wide = WideOf(path);
  const int opened = ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (opened < 0) return errno == EACCES && IsFolder(wide) ? EISDIR : errno;
  fd = opened;
  return 0;
}

}  // namespace tape
