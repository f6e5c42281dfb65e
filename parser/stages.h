// The stages of a run that follow the front. run_parser calls them in this
// order:
//
//   define_command_line_symbol   each well-formed "-d" text, the last given
//                                first, before any file is open
//   register_space_modifiers     once the source and the "-h" files are open
//   write_preprocessed_output    with -e (and so with -md): the whole input
//   translate_unit               otherwise: the intermediate-code header,
//                                then one top-level declaration at a time
//   check_open_conditionals      at the end of the unit, in both modes
//   finish_translation           at the end of the unit, without -e: space
//                                modifiers still unannounced, file-scope
//                                objects, "missing object declaration"
//                                under -sa, the constant pool
//
// Reading goes through parser.input (SourceInput::read_logical_line), so
// the dependency line, positions and line messages come with it. A part
// that is not built yet says so as an error rather than writing output that
// would look right and be wrong.
#pragma once

#include <string_view>

namespace parser {

struct ExprNode;
struct Parser;
struct Symbol;

// Defines a "-d" name as if by "#define name value" (a bare name has the
// value "1"). The text was checked by the front.
void define_command_line_symbol(Parser& parser, std::string_view name, std::string_view value);

// Registers the parser's own space modifiers and applies a non-zero -m.
void register_space_modifiers(Parser& parser);

// Preprocesses the whole input; with -md nothing is written but the
// dependency line, which the input writes as files are opened.
void write_preprocessed_output(Parser& parser);

// Writes the intermediate-code header and parses the unit.
void translate_unit(Parser& parser);

// Reports "missing #endif directive" for a conditional still open.
void check_open_conditionals(Parser& parser);

// Writes what the unit still owes at its end (intermediate code only).
void finish_translation(Parser& parser);

// Called for each file-scope declarator of an object: reads its
// initialiser, if any, and writes its data. True when the declaration
// defines the object (it is not extern).
bool define_external_object(Parser& parser, Symbol& symbol);

// Called for each file-scope declarator of a function, with the line where
// the declaration began: false when no body follows (a declaration), true
// after a whole definition (whose records are then written).
bool parse_function_definition(Parser& parser, Symbol& function, long declaration_line);

// Called for each declarator of a block: reads its initialiser, if any. An
// automatic object's initialisation comes back as an assignment to put in
// the block at the declaration's place; others write their data.
ExprNode* parse_declaration_initializer(Parser& parser, Symbol& symbol);

}  // namespace parser
