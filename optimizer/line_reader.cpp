/*
 * Cuts lines out of a buffer that fill() extends by one block whenever it holds no further line
 * end. A text in memory has no file, so its buffer is simply used up.
 */
#include "optimizer/line_reader.h"

namespace optimizer {

namespace {
constexpr std::size_t READ_BLOCK = 64 * 1024;
}

bool LineReader::fill() {
  if (file_ == nullptr) return false;
  buffer_.erase(0, pos_);
  pos_ = 0;
  std::size_t old = buffer_.size();
  buffer_.resize(old + READ_BLOCK);
  std::size_t got = std::fread(buffer_.data() + old, 1, READ_BLOCK, file_);
  buffer_.resize(old + got);
  if (got == 0) {
    // End of file or a read error: nothing more comes either way.
    failed_ = std::ferror(file_) != 0;
    file_ = nullptr;
  }
  return got != 0;
}

bool LineReader::next(std::string& line) {
  std::size_t searched = pos_;
  for (;;) {
    std::size_t end = buffer_.find('\n', searched);
    if (end != std::string::npos) {
      // The first test keeps an empty line from looking at the character before it.
      std::size_t stop = end > pos_ && buffer_[end - 1] == '\r' ? end - 1 : end;
      line.assign(buffer_, pos_, stop - pos_);
      pos_ = end + 1;
      return true;
    }
    // With pos_ 10 and 15 characters held, the search resumes at 5, the first new character.
    searched = buffer_.size() - pos_;   // offset survives the compaction in fill()
    if (!fill()) break;
  }
  if (pos_ >= buffer_.size()) return false;
  line.assign(buffer_, pos_, std::string::npos);
  pos_ = buffer_.size();
  return true;
}

}  // namespace optimizer
