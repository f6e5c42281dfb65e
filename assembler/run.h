// The program ca8: the run over the operands and, for each, the passes.
//
// One operand: the first pass (pass 0) defines symbols, macros and
// sections and computes sizes without storing bytes; with 256 sections or
// more, sections declared with "new" are merged and the first pass runs
// again; sections and symbols are numbered for the object file; passes 1,
// 2, ... run until no label moves; with a listing (and without -b) one more
// pass writes it; the object file is written when the operand had no error.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace assembler {

struct Assembler;

// More passes than this while labels still move is an error instead of a
// run without end.
inline constexpr int PASS_LIMIT = 100;

// The whole run: arguments[0] is the program path. Returns the exit status.
int assembler_main(Assembler& assembler, std::span<const std::string> arguments);

// Defines the -d symbols; false (after the message) when one is faulty.
bool define_command_line_symbols(Assembler& assembler);

// Assembles one operand; returns its error count.
int assemble_operand(Assembler& assembler, const std::string& operand);

// One pass over the operand's source. remembered_listing_pass is dropped
// (and -l restored) when the source cannot be opened. Returns whether
// another pass must follow.
bool run_pass(Assembler& assembler, bool& remembered_listing_pass);

// The name up to its last "." after the last directory separator (the
// whole name when there is none).
std::string_view name_stem(std::string_view name);
// " 2 Jan 2011 14:05"
std::string format_date_text(const std::tm& time);
// The tool's line of ".info.": name, version, ":" and the options that
// shape the object, ending with a newline.
std::string info_identification(const Assembler& assembler);

}  // namespace assembler
