// Services of the host system that the tools need, declared once.
// posix/ and win32/ each implement every function; callers never test the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The separator of this host's paths: put between a directory and a name
// that a tool builds, and found in the system's own paths.
// FILE_NAMES_IGNORE_CASE: whether one file answers to every spelling of its
// name in upper and lower case.
// PATH_LIST_SEPARATORS: what divides the entries of a directory list in an
// environment variable: ";" everywhere, and on POSIX also the ":" that
// POSIX users write there. On Windows a ":" belongs to a drive name.
#ifdef _WIN32
inline constexpr char PATH_SEPARATOR = '\\';
inline constexpr bool FILE_NAMES_IGNORE_CASE = true;
inline constexpr std::string_view PATH_LIST_SEPARATORS = ";";
#else
inline constexpr char PATH_SEPARATOR = '/';
inline constexpr bool FILE_NAMES_IGNORE_CASE = false;
inline constexpr std::string_view PATH_LIST_SEPARATORS = ";:";
#endif

// This process's identifier.
unsigned long process_id();

enum class FileKind { missing, directory, regular, other };

struct FileStatus {
  FileKind kind = FileKind::missing;
  unsigned long long size = 0;
};

// Status of a path; kind is missing when it cannot be queried.
FileStatus file_status(const std::string& path);

// Value of an environment variable, or nothing when it is unset.
std::optional<std::string> get_environment(const char* name);

// Full path of the running program's own file.
std::string own_program_path();

// Names (without directory) of the entries matching pattern, whose last
// component may hold "*" and "?". "." and ".." never match. Sorted.
std::vector<std::string> find_matching_files(const std::string& pattern);

// Writes straight to the standard-error handle, bypassing stream buffers.
void write_stderr(std::string_view text);

// The interrupt: Ctrl-C, and on POSIX hosts also the termination and hang-up
// signals (a hang-up or termination that the process was started with
// ignored stays ignored). The handler runs asynchronously and must end the
// process itself; it may only remove files and write to standard error.
using InterruptHandler = void (*)();
void set_interrupt_handler(InterruptHandler handler);

// Removes a file; async-signal-safe on POSIX. Returns false on failure.
bool remove_file(const char* path);

// Ends the process at once, without running destructors or flushing streams.
[[noreturn]] void exit_now(int status);

}  // namespace platform
