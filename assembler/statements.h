// The statement level: one source line at a time. It finds the label and
// the keyword, defines the label, hands the line to the body recorder, a
// conditional, a macro, the instruction encoder or a directive, checks that
// nothing is left over, and decides whether the line is listed.
#pragma once

#include <string_view>

namespace assembler {

struct Assembler;
struct KeywordEntry;

// A keyword found for a statement's name, with the size suffix that the
// name carried (".w" of "ld.w"), which a macro sees as \0.
struct KeywordMatch {
  KeywordEntry* keyword = nullptr;
  std::string_view suffix;
};

// Looks a statement's name up, case-free. A name ending in "." and one
// character, or "." and two, is looked up without that suffix first; a
// directive found so (dc of dc.w) means the whole name is the directive.
KeywordMatch lookup_statement_keyword(Assembler& assembler, std::string_view name);

// Assembles a.input.line.
void parse_statement(Assembler& assembler);

// Defines a label at the current location (public when asked).
void define_label(Assembler& assembler, std::string_view name, bool make_public);

// Whether nothing but a comment is left of the statement (pushed-back
// tokens included).
bool statement_ended(Assembler& assembler);
// Drops the rest of the statement.
void skip_rest_of_statement(Assembler& assembler);

}  // namespace assembler
