// The compiler driver kz8: reads its options and configuration file, names
// two temporary files and runs cp8, cg8, co8 and ca8 (or ca8 alone) on each
// operand, one pass at a time, with the command lines built here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/options.h"
#include "support/path_list.h"

namespace driver {

// Every option variable, shared by the command line and the configuration
// file. Lists hold 128 entries; flags are 0 or 1; -wa and -wb hold numbers.
struct DriverOptions {
  support::PathList assembler_options;
  support::PathList generator_options;
  support::PathList optimizer_options;
  support::PathList parser_options;
  support::PathList definitions;
  support::PathList includes;
  support::PathList selections;         // "+name" arguments, command line first
  support::PathList macro_definitions;  // "-m" words of the configuration file
  support::TextOption error_directory;
  support::TextOption listing_directory;
  support::TextOption object_directory;
  support::TextOption temporary_directory;
  support::TextOption configuration_file;
  int all_c = 0;
  int all_assembly = 0;
  int gnu_errors = 0;
  int prefix_executables = 0;  // accepted, changes nothing
  int error_files = 0;
  int listing = 0;
  int no_optimizer = 0;
  int only_dependencies = 0;
  int only_preprocess = 0;
  int only_assembly = 0;
  int verbose = 0;
  int no_execute = 0;
  int window = 0;
  int window_message = 0;
};

// An option macro of the configuration file: fields 1 to 4 are option texts
// for the parser, generator, optimizer and assembler; fields from the fifth
// on name macros that must not be selected together with this one.
struct DriverMacro {
  std::string name;
  std::vector<std::string> fields;  // at least one, empty fields kept
  bool selected = false;
};

enum class SourceKind { unknown = 0, c_source = 1, preprocessed = 2, assembly = 3 };

// The names of the operand being compiled.
struct OperandNames {
  std::string stem;  // the operand up to its extension's "."
  std::string ext;   // that "." and what follows
  std::string base;  // the stem without directory
};

// The two temporary files of a run: one stem ending in "." with "kz1" and
// "kz2" appended. They are made as new files just before a chain uses them,
// so no other program's file or link can stand in their place, and they are
// removed at every ending of the run (the interrupt included).
class Temporaries {
 public:
  Temporaries() = default;
  Temporaries(const Temporaries&) = delete;
  Temporaries& operator=(const Temporaries&) = delete;
  ~Temporaries() { remove(); }

  // Names the files in directory (the current directory when there is
  // none); nothing is created yet.
  void choose(const std::optional<std::string>& directory);
  const std::string& first() const { return first_; }
  const std::string& second() const { return second_; }

  // Makes both files afresh. A name that another program holds makes a new
  // stem. False when they cannot be made; failed_name() then says which.
  bool create();
  const std::string& failed_name() const { return failed_name_; }
  bool created() const { return created_; }

  // Removes the files when this run made them; errors are ignored.
  void remove();

  // Source of fresh stems; the host's by default.
  std::function<std::string()> next_stem;

 private:
  std::string fresh_stem() const;
  void set_names(const std::string& stem);

  std::optional<std::string> directory_;
  std::string first_;
  std::string second_;
  std::string failed_name_;
  bool created_ = false;
};

// The driver's run state.
struct Driver {
  std::string program;    // the program as started (argument 0)
  std::string directory;  // own directory, with its final separator; may be empty
  std::string base;       // own file name up to its first "."
  DriverOptions options;
  std::vector<DriverMacro> macros;  // in the order made: last definition first
  Temporaries temporaries;
  OperandNames names;
  bool failed = false;
};

// Sets the driver's directory and base name from its full path.
void split_driver_path(Driver& driver, std::string_view full_path);

// Reads the configuration file into the options and makes the macros.
// Every failure ends the run with status 1.
void read_configuration(Driver& driver);

// Applies the "+" selections to the pass option lists, last given first.
// Every failure ends the run with status 1 after all selections.
void apply_macro_selections(Driver& driver);

// The directory of the temporaries: -t, else KZTEMP, else TMP; none means
// the current directory. An empty -t and empty environment values count as
// not given.
std::optional<std::string> temporary_directory(const DriverOptions& options);
void make_temporary_names(Driver& driver);

// The kind of an operand by its extension (-ec and -es force C or assembly
// for an operand that has one); sets driver.names for a known kind.
SourceKind classify_source_file(Driver& driver, std::string_view operand);

// Runs the chain of one operand. 0 when it succeeded or did nothing, 1 when
// it failed; ends the run with status 2 when a pass could not be started,
// ended with status 2 or was interrupted.
int run_passes(Driver& driver, const std::string& operand, SourceKind kind);

// Removes the temporaries when this run made them; errors are ignored.
void driver_cleanup(Driver& driver);

// Writes text to standard output at once, so that it comes before what a
// pass then writes there.
void write_stdout(std::string_view text);

// Removes the temporaries and ends the run with status 2. The interrupt
// between two passes does the same through the pending-removal registry.
[[noreturn]] void driver_on_interrupt(Driver& driver);

// The whole run: arguments include the program (argument 0); own_path is
// the running program's full path. Returns the exit status.
int run_driver(Driver& driver, std::span<const std::string> arguments, std::string_view own_path);

}  // namespace driver
