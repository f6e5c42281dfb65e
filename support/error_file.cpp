/*
 * Sends messages to the file that open created, or to stderr while there is none; finish closes
 * the file and settles whether it stays.
 */
#include "support/error_file.h"

#include "platform/platform.h"
#include "support/output_file.h"

namespace support {

ErrorFile::~ErrorFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ErrorFile::open(const std::string& path) {
  path_ = path;
  removable_ = is_removable_output(path);
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void ErrorFile::write(std::string_view text) const {
  std::fwrite(text.data(), 1, text.size(), stream());
  if (file_ == nullptr) std::fflush(stderr);
}

int ErrorFile::finish(bool errors) {
  if (file_ != nullptr) {
    // Closed before the removal below, since Windows refuses to delete a file still held open
    // through fopen.
    std::fclose(file_);
    file_ = nullptr;
    if (errors)
      platform::write_stderr("errors reported in " + path_ + "\n");
    else if (removable_)
      platform::remove_file(path_.c_str());
  }
  return errors ? 1 : 0;
}

}  // namespace support
