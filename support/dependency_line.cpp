#include "support/dependency_line.h"

#include "support/path_list.h"

namespace support {

void DependencyLine::write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void DependencyLine::start(std::string_view target) { target_ = std::string(target); }

void DependencyLine::add(std::string_view name) {
  if (!seen_.emplace(name).second) return;
  if (target_) {
    write(*target_);
    write(":");
    column_ = target_->size() + 1;
    target_.reset();
  }
  if (bare_names_) {
    std::size_t cut = last_path_separator(name);
    if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  }
  // A name holding a blank is quoted; the quotes count as columns too, so no
  // line passes the width unless a single name does.
  bool quoted = name.find(' ') != std::string_view::npos;
  std::size_t width = name.size() + (quoted ? 2 : 0) + 1;
  if (column_ + width > WIDTH) {
    write(" \\\n");
    column_ = 0;
  }
  write(quoted ? " \"" : " ");
  write(name);
  if (quoted) write("\"");
  column_ += width;
  open_ = true;
}

void DependencyLine::finish() {
  if (open_) write("\n");
  open_ = false;
  target_.reset();
  column_ = 0;
  seen_.clear();
}

}  // namespace support
