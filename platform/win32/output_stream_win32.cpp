#include "platform/output_stream.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace platform {

std::FILE* open_output_stream(const std::string& path, bool binary) {
  // Delete sharing lets the interrupt handler remove the file while this
  // process still writes it; the name goes when the handle closes.
  HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | (binary ? _O_BINARY : _O_TEXT));
  if (fd < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(fd, binary ? "wb" : "w");
  if (stream == nullptr) ::_close(fd);  // closes the handle too
  return stream;
}

}  // namespace platform
