/*
 * Writes the debug description of source files, functions, symbols and types as labelled items
 * through the parser's IR writer. Symbols go out in two passes: the names pass defines an entry
 * label for a symbol and describes its type, and the values pass refers back to those labels, so
 * names must run first over the same symbols. Functions of a file are chained through the file's
 * debug_second label, which each function entry moves on and the scope record finally defines. The
 * member function_ holds the function being described, and current_file_label_ tells descriptions
 * made for the current file from older ones.
 */
#include "parser/debug_info/debug_info.h"

#include <cstdlib>

#include "parser/parser.h"
#include "support/path_list.h"

namespace parser {

namespace {

using debug::EntryKind;

bool is_derivation(const Type* type) {
  return type != nullptr &&
         (type->is(TypeKind::pointer) || type->is(TypeKind::function) || type->is(TypeKind::array));
}

// The word a derivation adds to a type description.
std::uint32_t derivation_word(const Type& type) {
  if (type.is(TypeKind::pointer)) return type.pointee_space;
  if (type.is(TypeKind::array)) return type.dimension;
  // A function adds no detail of its own, but its zero word keeps one word for each derivation.
  return 0;
}

// Anything that is neither pointer nor function counts as an array, so callers test is_derivation
// first.
debug::Derivation derivation_of(const Type& type) {
  if (type.is(TypeKind::pointer)) return debug::Derivation::pointer;
  if (type.is(TypeKind::function)) return debug::Derivation::function;
  return debug::Derivation::array;
}

bool starts_with_dot(const InternedName* name) { return name != nullptr && !name->text.empty() && name->text[0] == '.'; }

bool is_function_symbol(const Symbol& symbol) { return symbol.type != nullptr && symbol.type->is(TypeKind::function); }

}  // namespace

std::uint16_t DebugInfo::new_label() { return parser_.ir.draw_label(); }

void DebugInfo::write_number(std::uint32_t value, unsigned size) {
  parser_.ir.write_int_item(size, static_cast<std::int32_t>(value));
}

void DebugInfo::write_string(std::string_view text) { parser_.ir.write_string_data(text); }

std::string DebugInfo::shown_file_name(std::string_view name) const {
  if (parser_.options.debug_without_path == 0) return std::string(name);
  const std::size_t cut = support::last_path_separator(name);
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

// Files ---------------------------------------------------------------------

void DebugInfo::write_file_record(std::string_view file_name, std::uint16_t first, std::uint16_t second) {
  IrWriter& ir = parser_.ir;
  const std::string shown = shown_file_name(file_name);
  ir.write_debug_header(ir::Tag::IR_DEBUG_FILE, shown);
  ir.write_debug_label(first);
  const Label block = new_label();
  // Later labels are compared with this one: an aggregate or tag whose label is lower was
  // described under an earlier file record and is described again. This relies on labels being
  // drawn in rising order.
  current_file_label_ = block;
  ir.write_debug_label_ref(block);
  ir.write_debug_label_ref(second);
  ir.write_debug_label(block);
  write_string(shown);
  write_number(static_cast<std::uint32_t>(EntryKind::source_file), 1);
}

void DebugInfo::end_file() { emit_file_debug_record(parser_.input, *this, parser_.options.debug_data_only != 0, nullptr); }

void DebugInfo::write_scope_record(SourceFile& file) {
  IrWriter& ir = parser_.ir;
  const ParserOptions& options = parser_.options;
  // Defines the label that the last function entry left open as its link, or the file's first one
  // if no function was written, which ends the chain.
  ir.write_debug_label(file.debug_second);
  ir.write_debug_label_ref(0);
  ir.write_debug_label_ref(file.debug_first);
  ir.write_debug_label_ref(0);
  write_number(1, 4);
  write_number(static_cast<std::uint32_t>(file.lines), 4);
  write_number(0, 4);
  ir.write_debug_label_ref(0);
  // This test is coarser than described(): a static that nobody used makes it true and is then
  // skipped by both passes, which leaves the list empty but its label defined.
  bool any = false;
  for (const Symbol* symbol = file.symbols; symbol != nullptr && !any; symbol = symbol->aux_link)
    any = symbol->storage != StorageClass::extern_ && !is_function_symbol(*symbol) &&
          (symbol->storage != StorageClass::typedef_ || options.debug_extended != 0);
  if (any) {
    const Label list = new_label();
    ir.write_debug_label_ref(list);
    for (Symbol* symbol = file.symbols; symbol != nullptr; symbol = symbol->aux_link)
      write_symbol_debug(*symbol, Pass::names);
    ir.write_debug_label(list);
    for (Symbol* symbol = file.symbols; symbol != nullptr; symbol = symbol->aux_link)
      write_symbol_debug(*symbol, Pass::values);
  }
  ir.write_debug_label_ref(0);
  if (options.debug_extended == 0) return;
  // The macros expanded since the last file's end, each with the first
  // token of its body.
  for (const auto& macro : parser_.preprocessor.macros().all()) {
    if (!macro->used) continue;
    // Clearing the mark keeps the macro out of the next file's list unless it is expanded again.
    macro->used = false;
    ir.write_debug_string("#" + macro->name);
    write_string(macro->body.empty() ? std::string_view() : macro->body.front().text);
  }
}

// Functions -------------------------------------------------------------------

void DebugInfo::describe_function(const DebugFunction& function) {
  // storage_kind and write_symbol_debug read function_ to choose the nostack forms, so it is set
  // just for the length of this call and is null for symbols written at file end.
  function_ = &function;
  emit_file_debug_record(parser_.input, *this, parser_.options.debug_data_only != 0, &function);
  function_ = nullptr;
}

void DebugInfo::write_function_entry(std::string_view file_name, SourceFile& file, const DebugFunction& function) {
  IrWriter& ir = parser_.ir;
  Symbol& symbol = *function.symbol;
  Type* result = symbol.type != nullptr ? symbol.type->base : nullptr;
  const std::string name = symbol.name != nullptr ? symbol.name->text : std::string();

  const Label entry = new_label();
  ir.write_debug_label(entry);
  write_string(name);
  write_number(static_cast<std::uint32_t>(storage_kind(symbol)), 1);
  // The names pass leaves the label of the result type in symbol.debug_type_label, and the values
  // pass below reads it back. No other type may be written for this symbol in between.
  write_type_debug(result, Pass::names, symbol);

  ir.write_debug_header(ir::Tag::IR_DEBUG_STATIC_NAME, shown_file_name(file_name) + "~" + name);
  const Label link = new_label();
  // Links the entry into the file's chain. If debug_second is 20 and the new link is 31, label 20
  // is defined here with a reference to 31, and 31 becomes debug_second, to be defined by the next
  // function or by the scope record.
  ir.write_debug_label(file.debug_second);
  ir.write_debug_label_ref(link);
  ir.write_debug_label_ref(file.debug_first);
  ir.write_debug_label_ref(entry);
  file.debug_second = link;

  write_number(ir::line_field(static_cast<std::uint32_t>(function.declaration_line)), 4);
  write_number(ir::line_field(static_cast<std::uint32_t>(function.body != nullptr ? function.body->end_line : 0)), 4);
  write_type_debug(result, Pass::values, symbol);
  write_function_debug(function);
}

void DebugInfo::write_function_debug(const DebugFunction& function) {
  IrWriter& ir = parser_.ir;
  const ParserOptions& options = parser_.options;
  const Statements& statements = parser_.statements;
  // Two references come first in either case: the values list, or 0 when there is nothing to list,
  // and then the end of the names, where the lists of referenced names begin.
  const Label names_end = new_label();

  bool any = false;
  // The function's blocks are chained through else_part, not through next.
  for (const StmtNode* block = statements.block_chain; block != nullptr && !any; block = block->else_part)
    for (const Symbol* symbol = block->locals; symbol != nullptr && !any; symbol = symbol->next)
      any = symbol->storage != StorageClass::extern_ && !is_function_symbol(*symbol) &&
            (symbol->storage != StorageClass::typedef_ || options.debug_extended != 0);
  // C labels are described only with -xx.
  if (options.debug_extended != 0)
    for (const Symbol* label = statements.function_labels; label != nullptr && !any; label = label->next)
      any = !starts_with_dot(label->name) && label->statement != nullptr;

  if (any) {
    const Label values = new_label();
    ir.write_debug_label_ref(values);
    ir.write_debug_label_ref(names_end);
    // All names go out before the first value, because a value refers to the entry label that the
    // names pass stored in its symbol. The values label is defined exactly between the two.
    for (const Pass pass : {Pass::names, Pass::values}) {
      if (pass == Pass::values) ir.write_debug_label(values);
      for (const StmtNode* block = statements.block_chain; block != nullptr; block = block->else_part)
        for (Symbol* symbol = block->locals; symbol != nullptr; symbol = symbol->next) write_symbol_debug(*symbol, pass);
      if (options.debug_extended != 0)
        for (Symbol* label = statements.function_labels; label != nullptr; label = label->next)
          write_label_entry(*label, pass);
    }
    // A zero reference ends the list of values.
    ir.write_debug_label_ref(0);
  } else {
    ir.write_debug_label_ref(0);
    ir.write_debug_label_ref(names_end);
  }
  ir.write_debug_label(names_end);
  (void)function;
  // The called names must come first: listing a symbol clears both marks, so one that carries both
  // appears here and not again in the second list. Locals of blocks are searched for called names
  // only.
  write_name_list(mark::CALLED, true);
  write_name_list(mark::USED_NOT_CALLED, false);
}

// The names the function referred to since the previous one: each listed
// name loses both marks.
void DebugInfo::write_name_list(std::uint32_t marked, bool with_blocks) {
  std::uint32_t count = 0;
  const auto list = [&](Symbol* symbol) {
    for (; symbol != nullptr; symbol = symbol->next) {
      // A marked symbol without a name is passed over and keeps its marks.
      if (!symbol->has(marked) || symbol->name == nullptr) continue;
      parser_.ir.write_debug_string(symbol->name->text);
      symbol->flags &= ~(mark::CALLED | mark::USED_NOT_CALLED);
      ++count;
    }
  };
  list(parser_.declarations.scope_boundary);
  if (with_blocks)
    for (StmtNode* block = parser_.statements.block_chain; block != nullptr; block = block->else_part)
      list(block->locals);
  // The count follows the names, since it is known only after the walk.
  write_number(count, 4);
}

void DebugInfo::write_label_entry(Symbol& label, Pass pass) {
  // starts_with_dot accepts a null name, so the null test may come second. Both passes skip the
  // same labels, which keeps each reference matched by an entry.
  if (starts_with_dot(label.name) || label.name == nullptr || label.statement == nullptr) return;
  IrWriter& ir = parser_.ir;
  if (pass == Pass::names) {
    label.debug_entry = new_label();
    ir.write_debug_label(label.debug_entry);
    write_string(label.name->text);
    write_number(static_cast<std::uint32_t>(EntryKind::c_label), 1);
    return;
  }
  ir.write_debug_label_ref(label.debug_entry);
  // The statement's code label is then kept by the code generator.
  label.statement->flags |= stmt::CASE_TARGET;
  ir.write_debug_label_ref(label.statement->label);
  write_number(debug::LABEL_TYPE_WORD, 4);
  write_number(0, 4);
}

// Symbols ---------------------------------------------------------------------

bool DebugInfo::described(const Symbol& symbol) const {
  // Both passes ask this, so the answer must not change between them: a symbol accepted only in
  // the values pass would refer to an entry label that the names pass never defined. Members,
  // enumerators and parameters reach the default and are described whatever their use.
  const ParserOptions& options = parser_.options;
  if (symbol.name == nullptr || symbol.name->text.empty() || starts_with_dot(symbol.name)) return false;
  if (symbol.has(mark::HIDDEN) || symbol.type == nullptr || is_function_symbol(symbol)) return false;
  switch (symbol.storage) {
    case StorageClass::extern_:
    case StorageClass::case_label:
    case StorageClass::default_label:
      return false;
    case StorageClass::typedef_:
      return options.debug_extended != 0;
    case StorageClass::located:
      return options.debug_used_only == 0 || symbol.has(mark::USED);
    case StorageClass::static_:
      return options.keep_unused_statics != 0 || symbol.has(mark::USED);
    case StorageClass::auto_:
    case StorageClass::register_:
    case StorageClass::shared_slot:
      return symbol.has(mark::LOWERED);
    default:
      return true;
  }
}

EntryKind DebugInfo::storage_kind(const Symbol& symbol) const {
  // Outside describe_function there is no current function, and nothing counts as nostack.
  const bool nostack = function_ != nullptr && function_->symbol != nullptr &&
                       (function_->symbol->space & space::NOSTACK) != 0;
  switch (symbol.storage) {
    case StorageClass::static_:
      return EntryKind::static_object;
    case StorageClass::parameter:
    case StorageClass::register_parameter: {
      // Passed in a register only when its type fits one.
      bool in_register = symbol.has(mark::PASSED_IN_REGISTER);
      const Type* result =
          function_ != nullptr && function_->symbol->type != nullptr ? function_->symbol->type->base : nullptr;
      // An aggregate result of 3 bytes or more rules out the register form for every parameter of
      // the function, while one of 2 bytes leaves the mark in force.
      if (result != nullptr && is_aggregate_kind(result->kind) && TypeRules::quiet_size(result) >= 3)
        in_register = false;
      // The parameter's own type rules it out too when it is an aggregate of any size or takes 4
      // bytes or more. The type is read without a null test, so callers pass only parameters that
      // have one.
      if (is_aggregate_kind(symbol.type->kind) || TypeRules::quiet_size(integer_type_of(symbol.type)) >= 4)
        in_register = false;
      if (nostack) return in_register ? EntryKind::nostack_register_parameter : EntryKind::nostack_parameter;
      return in_register ? EntryKind::register_parameter : EntryKind::parameter;
    }
    case StorageClass::auto_:
    case StorageClass::register_:
    case StorageClass::shared_slot:
      return nostack ? EntryKind::nostack_automatic : EntryKind::automatic;
    case StorageClass::located:
      return EntryKind::located;
    case StorageClass::member:
      return EntryKind::member;
    case StorageClass::enum_constant:
      return EntryKind::enumerator;
    case StorageClass::typedef_:
      return EntryKind::typedef_name;
    default:
      return EntryKind::external;
  }
}

void DebugInfo::write_symbol_debug(Symbol& symbol, Pass pass) {
  if (!described(symbol)) return;
  IrWriter& ir = parser_.ir;
  if (pass == Pass::names) {
    // The label is kept in the symbol for the values pass, which refers to it instead of repeating
    // the name.
    symbol.debug_entry = new_label();
    ir.write_debug_label(symbol.debug_entry);
    write_string(symbol.name->text);
    write_number(static_cast<std::uint32_t>(storage_kind(symbol)), 1);
    if (symbol.storage != StorageClass::enum_constant) write_type_debug(symbol.type, Pass::names, symbol);
    return;
  }
  ir.write_debug_label_ref(symbol.debug_entry);
  const bool nostack = function_ != nullptr && (function_->symbol->space & space::NOSTACK) != 0;
  switch (symbol.storage) {
    case StorageClass::enum_constant:
    case StorageClass::member:
      write_number(static_cast<std::uint32_t>(symbol.value), 4);
      break;
    case StorageClass::typedef_:
      write_number(0, 4);
      break;
    case StorageClass::parameter:
    case StorageClass::register_parameter:
    case StorageClass::auto_:
    case StorageClass::register_:
    case StorageClass::shared_slot:
      // A nostack function's variable is written as an address reference, any other as a distance
      // without its sign: -3 and 3 both give 3.
      if (nostack)
        ir.write_debug_variable_address(symbol.value);
      else
        write_number(static_cast<std::uint32_t>(std::abs(symbol.value)), 4);
      break;
    default:
      ir.write_debug_symbol_ref(symbol);
      break;
  }
  write_type_debug(symbol.type, Pass::values, symbol);
}

// Types -----------------------------------------------------------------------

std::uint32_t DebugInfo::type_word(const Type* type) {
  std::uint32_t word = 0;
  unsigned depth = 0;
  for (; is_derivation(type) && depth < debug::TYPE_DEPTH; type = type->base, ++depth)
    word |= static_cast<std::uint32_t>(derivation_of(*type)) << (30 - 2 * depth);
  if (type != nullptr && !is_derivation(type)) word |= debug::base_code(*type);
  return word;
}

// The names pass writes the description that the type word cannot hold and stores its label in the
// symbol; the values pass writes the word and a reference to that label. A description is the
// symbol's space word, one word for each derivation from the outside in, and then whatever the
// base type needs.
void DebugInfo::write_type_debug(Type* type, Pass pass, Symbol& symbol) {
  IrWriter& ir = parser_.ir;
  if (pass == Pass::values) {
    write_number(debug::item_order(type_word(type)), 4);
    ir.write_debug_label_ref(symbol.debug_type_label);
    return;
  }
  // A type that needs no description keeps this 0, and the values pass then writes a zero
  // reference.
  symbol.debug_type_label = 0;
  // The label of the description, written with the symbol's space word.
  const auto open = [&] {
    symbol.debug_type_label = new_label();
    ir.write_debug_label(symbol.debug_type_label);
    write_number(symbol.space, 4);
  };
  bool derived = false;
  unsigned depth = 0;
  Type* base = type;
  for (; is_derivation(base); base = base->base, ++depth) {
    // Reached at the thirteenth derivation, when the words of the first twelve are already
    // written; the base type is then left undescribed.
    if (depth == debug::TYPE_DEPTH) {
      parser_.diagnostics.report("type too complex for debug");
      return;
    }
    if (!derived) {
      open();
      type->debug_number = symbol.debug_type_label;
      derived = true;
    }
    write_number(derivation_word(*base), 4);
  }
  if (base == nullptr) return;
  if (is_bitfield_kind(base->kind) || base->is(TypeKind::bit)) {
    if (!derived) open();
    // Offset and width share one word: offset 3 and width 2 give 3 * 256 + 2 = 770.
    write_number(static_cast<std::uint32_t>(base->bit_offset) * 256 + base->bit_width, 4);
    return;
  }
  if (is_aggregate_kind(base->kind) || base->is(TypeKind::enum_)) {
    const Label tag_label = new_label();
    ir.write_debug_label(tag_label);
    // Without derivations the tag label itself opens the description, so the space word goes here.
    // Otherwise open() has already written it ahead of the derivation words.
    if (!derived) {
      symbol.debug_type_label = tag_label;
      write_number(symbol.space, 4);
    }
    // An aggregate is described once under a file record and afterwards only referred to. This
    // also ends the recursion for a structure that holds a pointer to itself.
    if (base->debug_number == 0 || base->debug_number < current_file_label_)
      describe_aggregate(*base);
    else
      ir.write_debug_label_ref(base->debug_number);
    return;
  }
  // A plain type needs a description only to carry a nonzero space word.
  if (!derived && symbol.space != 0) open();
}

void DebugInfo::describe_aggregate(Type& base) {
  IrWriter& ir = parser_.ir;
  const Label description = new_label();
  // Must be set before the members are written: a member that leads back to this type then finds
  // the number and writes a reference instead of describing it without end.
  base.debug_number = description;
  ir.write_debug_label_ref(description);
  const bool enumeration = base.is(TypeKind::enum_);
  const auto members = [&](Pass pass) {
    for (Symbol* member = base.members; member != nullptr;
         member = enumeration ? member->next_enumerator : member->next)
      write_symbol_debug(*member, pass);
  };
  // Member names, with any nested descriptions, go out before this aggregate's own label is
  // defined, so they do not fall inside its list of values.
  members(Pass::names);
  const EntryKind kind = enumeration                   ? EntryKind::enumeration_tag
                         : base.is(TypeKind::union_) ? EntryKind::union_tag
                                                       : EntryKind::structure_tag;
  Label tag_entry = 0;
  if (Symbol* tag = base.tag) {
    // A tag already entered under the current file record is reused, so its name is written once
    // there.
    if (tag->debug_entry == 0 || tag->debug_entry < current_file_label_) {
      tag->debug_entry = new_label();
      ir.write_debug_label(tag->debug_entry);
      write_string(tag->name != nullptr ? std::string_view(tag->name->text) : std::string_view());
      write_number(static_cast<std::uint32_t>(kind), 1);
    }
    tag_entry = tag->debug_entry;
  } else {
    tag_entry = new_label();
    ir.write_debug_label(tag_entry);
    // Without a tag, a single zero byte stands in place of the name.
    write_number(0, 1);
    write_number(static_cast<std::uint32_t>(kind), 1);
  }
  ir.write_debug_label(description);
  ir.write_debug_label_ref(tag_entry);
  members(Pass::values);
  // The zero reference ends the member list; a structure or union then adds its size, an
  // enumeration nothing.
  ir.write_debug_label_ref(0);
  if (!enumeration) write_number(base.size, 4);
}

}  // namespace parser
