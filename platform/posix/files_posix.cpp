/*
 * Carries out the file services with direct POSIX calls and tells failure by return value alone.
 * In a copy, copy_file_if_absent owns both descriptors and the removal of a failed target, while
 * copy_contents and write_all only move bytes between them. The current directory belongs to the
 * whole process, so changing it alters how every relative path resolves.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace platform {

std::optional<std::string> windows_directory() { return std::nullopt; }

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked: if 40000 of 65536 go out, the next turn sends the
    // remaining 25536.
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool copy_contents(int from, int to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(to, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
}

}  // namespace

bool copy_file_if_absent(const std::string& from, const std::string& to) {
  int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  struct stat st {};
  if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(source);
    return false;
  }
  // O_EXCL: an existing target, even one that appears meanwhile, is kept.
  int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (target < 0) {
    ::close(source);
    return false;
  }
  bool copied = copy_contents(source, target);
  ::close(source);
  // close can be the first call to report a failed write, so its result decides too whether the
  // target stays.
  if (::close(target) != 0) copied = false;
  if (!copied) ::unlink(to.c_str());
  return copied;
}

std::optional<std::string> current_directory() {
  std::string buffer(PATH_MAX, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

bool set_current_directory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace platform
