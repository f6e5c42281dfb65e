// Kinds of operand and the chain of passes run on one operand.
#include <array>
#include <optional>

#include "driver/driver.h"
#include "driver/pass_command.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "support/fatal.h"
#include "support/format.h"
#include "support/output_file.h"
#include "support/tool_info.h"

namespace driver {

SourceKind classify_source_file(Driver& driver, std::string_view operand) {
  // The extension is searched in the file name only, and never takes its
  // first character: "prog", ".c" and "src.c/prog" have none.
  std::size_t separator = support::last_path_separator(operand);
  // Positions are kept relative to the whole operand, so that a dot in a directory name compares
  // as lying before the name.
  std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  std::size_t dot = operand.rfind('.');
  if (dot == std::string_view::npos || dot <= name_start) return SourceKind::unknown;

  SourceKind kind;
  // When both -ec and -es are given, -ec wins.
  if (driver.options.all_c) {
    kind = SourceKind::c_source;
  } else if (driver.options.all_assembly) {
    kind = SourceKind::assembly;
  } else {
    // Only the first character after the dot counts, so "a.cpp" is taken as C source. A name that
    // ends in its dot gives '\0' and stays unknown, unless -ec or -es was given.
    switch (dot + 1 < operand.size() ? operand[dot + 1] : '\0') {
      case 'c': case 'C': kind = SourceKind::c_source; break;
      case 'p': case 'P': kind = SourceKind::preprocessed; break;
      case 's': case 'S': kind = SourceKind::assembly; break;
      default: return SourceKind::unknown;
    }
  }
  // For "src/prog.c" the stem is "src/prog", the extension ".c" and the base "prog". An unknown
  // operand returns before this and leaves the previous names in place.
  driver.names.stem = std::string(operand.substr(0, dot));
  driver.names.ext = std::string(operand.substr(dot));
  driver.names.base = driver.names.stem.substr(name_start);
  return kind;
}

void driver_cleanup(Driver& driver) { driver.temporaries.remove(); }

void driver_on_interrupt(Driver& driver) {
  driver_cleanup(driver);
  support::fail(2);
}

namespace {

// The order is the order of execution, and the values index both PASS_LETTERS and Chain::files;
// plan_chain steps through them by adding 1.
enum class Pass { parser, generator, optimizer, assembler };

// The letter that names each pass program: "c", the letter, and the
// driver's base name from its third character on.
constexpr std::string_view PASS_LETTERS = "pgoa";

// A view of a single character with no terminator, so it must be used with its length, as joined
// does.
constexpr std::string_view SEPARATOR{&platform::PATH_SEPARATOR, 1};

struct PassFiles {
  std::string output;
  std::string input;
};

// What one operand's chain does, worked out before anything runs.
struct Chain {
  std::vector<Pass> passes;
  // Indexed by Pass, not by position in passes; it also has entries for passes that the chain
  // leaves out.
  std::array<PassFiles, 4> files;
  std::string object_name;
  bool uses_temporaries = false;
  bool runs_nothing = false;  // -sp or -sm on a preprocessed source
};

// Without a directory the result lies beside the source, since the stem keeps the operand's path;
// with one, only the base name is used. For "src/prog.c" that is "src/prog", or "out", the
// separator and "prog".
std::string in_directory(const support::TextOption& directory, const OperandNames& names) {
  return directory ? joined({*directory, SEPARATOR, names.base}) : names.stem;
}

// Depends on driver.names, which classify_source_file must have set for this same operand, and on
// the current temporary names. It touches no files, so run_passes can call it again after those
// names change.
Chain plan_chain(const Driver& driver, const std::string& operand, SourceKind kind) {
  const DriverOptions& options = driver.options;
  const OperandNames& names = driver.names;
  Chain chain;
  chain.object_name = in_directory(options.object_directory, names) + ".o";
  std::string parser_output = driver.temporaries.first();
  std::string assembly_name;
  // Tested before only_preprocess because run_driver sets that flag too whenever -sm is given.
  if (options.only_dependencies) {
    if (kind == SourceKind::preprocessed) chain.runs_nothing = true;
    // The parser writes no file then: its output name is only the target
    // of the dependency line.
    if (kind == SourceKind::c_source) parser_output = chain.object_name;
    assembly_name = operand;
  } else if (options.only_preprocess && kind != SourceKind::assembly) {
    if (kind == SourceKind::preprocessed) chain.runs_nothing = true;
    parser_output = in_directory(options.object_directory, names) + ".p";
  } else if (kind == SourceKind::assembly) {
    assembly_name = operand;
  } else if (options.only_assembly) {
    // The assembler file goes beside the source; the -co directory has no effect on it.
    assembly_name = names.stem + ".s";
  } else {
    // The two temporaries alternate. With the optimizer, the parser writes the first, the
    // generator turns it into the second, and the optimizer writes the first again, whose old
    // content is no longer needed. With -no, the generator's second file goes straight to the
    // assembler.
    assembly_name = options.no_optimizer ? driver.temporaries.second() : driver.temporaries.first();
  }
  if (chain.runs_nothing) return chain;
  chain.uses_temporaries = kind != SourceKind::assembly && !options.only_preprocess;

  // All four entries are filled in regardless of which passes run; the loop below does the
  // choosing.
  chain.files[static_cast<int>(Pass::parser)] = {parser_output, operand};
  chain.files[static_cast<int>(Pass::generator)] = {
      options.no_optimizer ? assembly_name : driver.temporaries.second(), driver.temporaries.first()};
  chain.files[static_cast<int>(Pass::optimizer)] = {assembly_name, driver.temporaries.second()};
  chain.files[static_cast<int>(Pass::assembler)] = {chain.object_name, assembly_name};

  for (Pass pass = kind == SourceKind::assembly ? Pass::assembler : Pass::parser;;
       pass = static_cast<Pass>(static_cast<int>(pass) + 1)) {
    // The continue still performs the loop's increment, so the assembler is considered next.
    if (pass == Pass::optimizer && options.no_optimizer) continue;
    // For an assembly operand this leaves the chain empty, and run_passes then succeeds without
    // running anything.
    if (pass == Pass::assembler && options.only_assembly) break;
    chain.passes.push_back(pass);
    if (pass == Pass::parser && options.only_preprocess) break;
    if (pass == Pass::assembler) break;
  }
  return chain;
}

// The listing in the -cl directory.
std::string listing_name(const Driver& driver) {
  // Dereferences the -cl option, so callers must first check that it is set.
  return joined({*driver.options.listing_directory, SEPARATOR, driver.names.base, ".ls"});
}

std::string error_file_name(const Driver& driver) {
  return in_directory(driver.options.error_directory, driver.names) + ".err";
}

// The files that the chain's passes would write.
std::vector<std::string> chain_outputs(const Driver& driver, const Chain& chain) {
  const DriverOptions& options = driver.options;
  std::vector<std::string> outputs;
  bool messages = false;
  for (Pass pass : chain.passes) {
    const PassFiles& files = chain.files[static_cast<int>(pass)];
    // The optimizer gets no error file option in build_command, so it alone does not call for one.
    if (pass != Pass::optimizer) messages = true;
    // With -md the parser and the assembler write only the dependency line.
    if (options.only_dependencies && (pass == Pass::parser || pass == Pass::assembler)) continue;
    outputs.push_back(files.output);
    if (pass == Pass::assembler && options.listing) {
      // Removes the two characters of ".o", which plan_chain put at the end of the object name.
      std::string object = files.output.substr(0, files.output.size() - 2);
      outputs.push_back(options.listing_directory ? listing_name(driver) : object + ".ls");
    }
  }
  if (messages && options.error_files) outputs.push_back(error_file_name(driver));
  return outputs;
}

// The object file of a chain that does not succeed goes, one of an earlier
// run included: a build must never link it as this source's result. While
// the chain runs it is among the pending removals, so the interrupt takes it
// too. Only a regular file is ever removed.
class ChainObject {
 public:
  explicit ChainObject(const std::string& path) : path_(path) {
    // If the path does not qualify, the guard stays unarmed and its destructor leaves the path
    // alone.
    if (!support::is_removable_output(path_)) return;
    support::register_pending_removal(path_.c_str());
    armed_ = true;
  }
  ChainObject(const ChainObject&) = delete;
  ChainObject& operator=(const ChainObject&) = delete;
  // Runs when run_passes returns without having called keep, which is how a failed chain loses its
  // object file.
  ~ChainObject() {
    if (!armed_) return;
    support::unregister_pending_removal(path_.c_str());
    platform::remove_file(path_.c_str());
  }
  // Withdraws the pending removal and disarms the destructor, so the finished object file
  // survives.
  void keep() {
    if (armed_) support::unregister_pending_removal(path_.c_str());
    armed_ = false;
  }

 private:
  std::string path_;
  bool armed_ = false;
};

PassCommand build_command(const Driver& driver, Pass pass, const PassFiles& files) {
  const DriverOptions& options = driver.options;
  std::string program = "c";
  program += PASS_LETTERS[static_cast<int>(pass)];
  // With the base "kz8" the tail is "8", which gives cp8, cg8, co8 and ca8. A base of one or two
  // characters adds nothing.
  if (driver.base.size() > 2) program += driver.base.substr(2);
  PassCommand command(driver.directory, program);
  command.add_quoted(" -o ", files.output);

  switch (pass) {
    case Pass::parser:
      append_option_list(command, 'i', options.includes);
      append_option_list(command, 'd', options.definitions);
      append_option_list(command, '\0', options.parser_options);
      // -sm also sets only_preprocess, so the dependency case has to be tested first or the parser
      // would get -e.
      if (options.only_dependencies)
        command.add_options(" -md");
      else if (options.only_preprocess)
        command.add_options(" -e");
      if (options.listing) command.add_options(" -l");
      // The parser defines __VERS__ as the driver's version in double quotes.
      command.add_options(joined({" -d\"__VERS__=\\\"", support::KZ8_TOOL.version, "\\\"\""}));
      break;
    case Pass::generator:
      append_option_list(command, '\0', options.generator_options);
      if (options.listing) command.add_options(" -l");
      if (options.no_optimizer) command.add_options(" -no");
      break;
    case Pass::optimizer:
      append_option_list(command, '\0', options.optimizer_options);
      break;
    case Pass::assembler:
      append_option_list(command, 'i', options.includes);
      append_option_list(command, '\0', options.assembler_options);
      if (options.only_dependencies) command.add_options(" -md");
      if (options.listing) {
        // With a -cl directory the assembler is told the listing's full name; otherwise it gets a
        // plain -l.
        if (options.listing_directory)
          command.add_quoted(" +l ", listing_name(driver));
        else
          command.add_options(" -l");
      }
      break;
  }
  if (pass != Pass::optimizer) {
    if (options.gnu_errors) command.add_options(" -ge");
    if (options.error_files) command.add_quoted(" +e ", error_file_name(driver));
  }
  // The blank lead contributes no words, so the input arrives as one final argument.
  command.add_quoted(" ", files.input);
  return command;
}

}  // namespace

int run_passes(Driver& driver, const std::string& operand, SourceKind kind) {
  const DriverOptions& options = driver.options;
  Chain chain = plan_chain(driver, operand, kind);
  if (chain.runs_nothing) return 0;

  int result = 0;
  // This check comes before any file is created, removed or written. It matters for cases such as
  // "prog.s" compiled with -ec and -s, where the planned assembler file is the operand itself.
  for (const std::string& output : chain_outputs(driver, chain)) {
    if (support::same_file(output, operand)) {
      platform::write_stderr(support::format("source file %s would be overwritten\n", operand.c_str()));
      result = 1;
      break;
    }
  }
  // From here on the object is no source file.
  std::optional<ChainObject> object;
  // False for chains that stop early, as with -s or -sp, so an existing object file is left
  // untouched by them.
  const bool writes_object =
      !options.only_dependencies && !chain.passes.empty() && chain.passes.back() == Pass::assembler;
  // Under -x no guard is made, because its destructor could delete an object file although nothing
  // ran.
  if (result == 0 && writes_object && !options.no_execute) object.emplace(chain.object_name);
  if (result == 0 && chain.uses_temporaries && !options.no_execute && !driver.temporaries.create()) {
    platform::write_stderr(
        support::format("can't create temporary file %s\n", driver.temporaries.failed_name().c_str()));
    result = 1;
  }
  // Fresh temporaries may carry new names.
  if (result == 0 && chain.uses_temporaries) chain = plan_chain(driver, operand, kind);

  // Testing result in the condition stops the chain at the first failed pass, so later passes
  // never read incomplete input.
  for (std::size_t i = 0; result == 0 && i < chain.passes.size(); ++i) {
    Pass pass = chain.passes[i];
    PassCommand command = build_command(driver, pass, chain.files[static_cast<int>(pass)]);
    if (options.verbose && !options.only_dependencies) {
      // shown_text leaves out the opening quote but still contains the closing one, so a quote is
      // put back here: the line reads "cp8" and then its options.
      std::string line = joined({"\t\"", command.shown_text(), "\n"});
      if (options.no_execute)
        platform::write_stderr(line);
      else
        write_stdout(line);
    }
    // The command goes to standard output even without -v, and result stays 0, so every pass of
    // the chain is listed.
    if (options.no_execute) {
      write_stdout(joined({"\"", command.shown_text(), "\n"}));
      continue;
    }
    platform::ProgramResult ran = platform::run_program(command.arguments());
    switch (ran.ending) {
      case platform::ProgramEnding::not_started:
        platform::write_stderr("WIN execution failed\n");
        // driver_on_interrupt does not return, so control cannot fall through into the next case.
        driver_on_interrupt(driver);
      case platform::ProgramEnding::interrupted:
        driver_on_interrupt(driver);
      case platform::ProgramEnding::killed:
        // A killed pass fails only this operand; run_driver goes on to the next one.
        result = 1;
        break;
      case platform::ProgramEnding::exited:
        // Status 2 ends the whole run, whereas another nonzero status fails just this operand.
        if (ran.status == 2) driver_on_interrupt(driver);
        if (ran.status != 0) result = 1;
        break;
    }
  }

  // On failure the guard stays armed and removes the object file when this function returns.
  if (object && result == 0) object->keep();
  if (options.window != 0 && !options.no_execute) {
    // With a window given, a failed operand ends the whole run with status 2 and no notification
    // is sent; without one, the caller continues with the next operand.
    if (result == 1) driver_on_interrupt(driver);
    platform::notify_window(options.window, options.window_message);
  }
  return result;
}

}  // namespace driver
