#include "support/output_file.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <filesystem>
#include <system_error>

#include "platform/output_stream.h"
#include "platform/platform.h"
#include "support/alloc.h"

namespace support {

namespace {
// A run has a handful of outputs open at once (object, listing, error file,
// side files); the slots are atomics so the interrupt handler can read them.
constexpr std::size_t PENDING_SLOTS = 64;
std::array<std::atomic<const char*>, PENDING_SLOTS> g_pending{};
}  // namespace

void register_pending_removal(const char* path) {
  for (auto& slot : g_pending) {
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, path)) return;
  }
  out_of_memory();
}

void unregister_pending_removal(const char* path) {
  for (auto& slot : g_pending) {
    const char* expected = path;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

void remove_pending_files() {
  for (auto& slot : g_pending) {
    const char* path = slot.exchange(nullptr);
    if (path != nullptr) platform::remove_file(path);
  }
}

bool is_removable_output(const std::string& path) {
  platform::FileKind kind = platform::file_status(path).kind;
  return kind == platform::FileKind::missing || kind == platform::FileKind::regular;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::create(std::string path, bool binary) {
  discard();
  path_ = std::move(path);
  write_failed_ = false;
  // Only a file of our own making is ever removed: a device, a pipe or
  // another special file named as output (/dev/null) stays.
  bool removable = is_removable_output(path_);
  // Known to the interrupt before the file exists, so that no interrupt can
  // come between its creation and its registration and leave it behind.
  if (removable) {
    register_pending_removal(path_.c_str());
    registered_ = true;
  }
  // Opened so that the interrupt can remove it while it is still open.
  file_ = platform::open_output_stream(path_, binary);
  if (file_ == nullptr) {
    if (registered_) unregister_pending_removal(path_.c_str());
    registered_ = false;
    return false;
  }
  return true;
}

void OutputFile::write(std::string_view text) {
  if (file_ == nullptr || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) write_failed_ = true;
}

void OutputFile::put(char c) {
  if (file_ != nullptr && std::fputc(static_cast<unsigned char>(c), file_) == EOF) write_failed_ = true;
}

void OutputFile::print(const char* fmt, ...) {
  if (file_ == nullptr) return;
  std::va_list args;
  va_start(args, fmt);
  if (std::vfprintf(file_, fmt, args) < 0) write_failed_ = true;
  va_end(args);
}

bool OutputFile::close() {
  if (file_ == nullptr) return !write_failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) write_failed_ = true;
  if (std::fclose(file_) != 0) write_failed_ = true;
  file_ = nullptr;
  return !write_failed_;
}

bool OutputFile::keep() {
  if (!close()) {
    discard();
    return false;
  }
  if (registered_) unregister_pending_removal(path_.c_str());
  registered_ = false;
  return true;
}

void OutputFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (registered_) {
    unregister_pending_removal(path_.c_str());
    platform::remove_file(path_.c_str());
    registered_ = false;
  }
}

}  // namespace support
