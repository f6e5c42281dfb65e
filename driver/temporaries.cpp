// The two temporary files that carry one operand's code between the passes.
#include "platform/platform.h"
#include "platform/process.h"
#include "driver/driver.h"
#include "support/output_file.h"

namespace driver {

namespace {

// Fresh stems tried before giving up; a collision with another program's
// file is already unlikely for the first one.
constexpr int CREATE_ATTEMPTS = 100;

std::optional<std::string> environment_directory(const char* name) {
  std::optional<std::string> value = platform::get_environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> temporary_directory(const DriverOptions& options) {
  // An empty -t counts as not given, as an empty variable does: the
  // separator added after it would make the root the directory.
  if (options.temporary_directory && !options.temporary_directory->empty()) return options.temporary_directory;
  if (auto directory = environment_directory("KZTEMP")) return directory;
  return environment_directory("TMP");
}

void make_temporary_names(Driver& driver) {
  driver.temporaries.choose(temporary_directory(driver.options));
}

void Temporaries::choose(const std::optional<std::string>& directory) {
  remove();
  directory_ = directory;
  set_names(fresh_stem());
}

std::string Temporaries::fresh_stem() const { return next_stem ? next_stem() : platform::unique_file_stem(); }

void Temporaries::set_names(const std::string& stem) {
  // The separator is always added, even after a directory that ends in one.
  std::string name = directory_ ? *directory_ + platform::PATH_SEPARATOR + stem : stem;
  first_ = name + "kz1";
  second_ = name + "kz2";
}

bool Temporaries::create() {
  remove();
  for (int attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt) {
    if (attempt > 0) set_names(fresh_stem());
    platform::CreateResult first = platform::create_new_file(first_);
    if (first == platform::CreateResult::exists) continue;
    if (first == platform::CreateResult::failed) {
      failed_name_ = first_;
      return false;
    }
    support::register_pending_removal(first_.c_str());
    platform::CreateResult second = platform::create_new_file(second_);
    if (second == platform::CreateResult::created) {
      support::register_pending_removal(second_.c_str());
      created_ = true;
      return true;
    }
    support::unregister_pending_removal(first_.c_str());
    platform::remove_file(first_.c_str());
    if (second == platform::CreateResult::failed) {
      failed_name_ = second_;
      return false;
    }
  }
  failed_name_ = first_;
  return false;
}

void Temporaries::remove() {
  if (!created_) return;
  for (const std::string* name : {&first_, &second_}) {
    support::unregister_pending_removal(name->c_str());
    platform::remove_file(name->c_str());
  }
  created_ = false;
}

}  // namespace driver
