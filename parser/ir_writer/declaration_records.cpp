// The records outside functions: the header, file, line, space-modifier,
// section and assembler-text records, data definitions with their items,
// the constant pool, name references, declarations and type descriptors.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "parser/ir_writer/code_tables.h"
#include "parser/ir_writer/ir_writer.h"
#include "parser/parser.h"
#include "support/options.h"
#include "support/tool_info.h"

namespace parser {

namespace {

// Bytes gathered before they are drained into the output.
constexpr std::size_t FLUSH_THRESHOLD = 1 << 16;

// The form bits of a floating pool entry, each with its label offset and
// item size: bit 1 and 2 the 2-byte forms, 4 the float, 8 the double.
struct FloatForm {
  std::uint8_t bit;
  std::uint16_t label_offset;
  unsigned size;
};
constexpr std::array<FloatForm, 4> FLOAT_FORMS{{{1, 0, 2}, {2, 2, 2}, {4, 4, 4}, {8, 6, 8}}};

constexpr std::uint8_t STRING_WRITTEN = 0x80;

std::string without_quotes(std::string_view text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != '"'; });
  return kept;
}

}  // namespace

bool IrWriter::errors_reported() const { return parser_.diagnostics.error_count() > 0; }

Label IrWriter::new_label() { return static_cast<Label>(parser_.records.next_label_number()); }

void IrWriter::maybe_flush() {
  if (out_.bytes().size() >= FLUSH_THRESHOLD) flush();
}

void IrWriter::flush() {
  const auto& bytes = out_.bytes();
  parser_.output.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  out_.clear();
}

// A name the file cannot carry is reported and written cut to fit, so that
// the stream stays readable; the run ends with status 1 either way.
void IrWriter::name_ref(ir::NameRef ref) {
  if (ref.named && ref.chars.size() > ir::IR_TEXT_MAX) {
    parser_.diagnostics.report("name too long");
    ref.chars.resize(ir::IR_TEXT_MAX);
  }
  [[maybe_unused]] const bool written = out_.name_ref(ref);
}

// ---------------------------------------------------------------------------
// Header, files, lines, sections

void IrWriter::write_counted_string(std::optional<std::string_view> text) {
  if (!text) {
    out_.u8(0);
    return;
  }
  // An option word longer than a length byte counts keeps its first
  // characters.
  std::string kept = without_quotes(*text);
  if (kept.size() > ir::IR_TEXT_MAX) kept.resize(ir::IR_TEXT_MAX);
  [[maybe_unused]] const bool written = out_.counted_string(kept);
}

void IrWriter::write_option_strings() {
  for (const std::string& word : intermediate_option_words(parser_.options)) write_counted_string(word);
  out_.u8(0);
}

void IrWriter::write_ir_header() {
  const ParserOptions& options = parser_.options;
  std::uint8_t flags = ir::IR_OPT_DOUBLE_IS_FLOAT | ir::IR_OPT_CHAR_ARGS;
  if (options.debug) flags |= ir::IR_OPT_DEBUG;
  if (options.debug_data_only) flags |= ir::IR_OPT_DEBUG_DATA;
  out_.u8(ir::IR_FILE_MAGIC);
  out_.u8(0);  // target flags
  out_.u8(flags);
  out_.u8(ir::IR_VERSION_MARK);
  out_.u8(0);  // configuration
  write_counted_string(support::tool_name());
  write_counted_string(support::CP8_TOOL.version);
  write_counted_string(support::CP8_TOOL.date);
  write_option_strings();
}

void IrWriter::write_file_record(const SourceFile* file) {
  if (file == nullptr || file == last_file_) return;
  last_file_ = file;
  out_.tag(ir::Tag::IR_FILE);
  name_ref(ir::NameRef::plain(parser_.options.debug_without_path ? ir::split_file_text(file->name) : file->name));
}

void IrWriter::write_line_record(long line) {
  out_.tag(ir::Tag::IR_LINE);
  out_.u16(ir::line_field(static_cast<std::uint32_t>(std::max(line, 0L))));
}

void IrWriter::write_file_and_line(long line) {
  write_file_record(parser_.input.current_file());
  write_line_record(line);
}

void IrWriter::write_space_declarations() {
  // The list is newest first and ends with the built-in modifiers, which
  // count as announced.
  std::vector<Symbol*> pending;
  for (Symbol* modifier = parser_.spaces.space_modifier_list; modifier != nullptr; modifier = modifier->next)
    if (!modifier->has(mark::DECLARED)) pending.push_back(modifier);
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    Symbol* modifier = *it;
    modifier->flags |= mark::DECLARED;
    // A modifier beyond the eighth has no bit: announcing it would give
    // the reader's bits a different order than the parser's.
    if (modifier->space == 0) continue;
    out_.tag(ir::Tag::IR_SPACE_DECL);
    name_ref(ir::NameRef::plain(modifier->name->text));
  }
}

void IrWriter::write_section_record(long line, std::uint16_t word, std::optional<std::string_view> name) {
  write_file_and_line(line);
  out_.tag(ir::Tag::IR_SECTION);
  out_.u16(word);
  write_counted_string(name && !name->empty() ? name : std::nullopt);
}

void IrWriter::write_asm_text(std::string_view text) {
  while (!text.empty()) {
    const std::string_view chunk = text.substr(0, ir::IR_CHUNK_MAX);
    out_.tag(ir::Tag::IR_ASM_TEXT);
    [[maybe_unused]] const bool written = out_.chunk(chunk);
    text.remove_prefix(chunk.size());
  }
  maybe_flush();
}

// ---------------------------------------------------------------------------
// Data

void IrWriter::write_data_head(const Symbol& symbol) {
  if (symbol.storage == StorageClass::located) {
    out_.tag(ir::Tag::IR_EQUATE);
    out_.u8(0);
    write_name_ref(symbol);
    out_.i32(symbol.value);
  } else if (symbol.space != 0) {
    out_.tag(ir::Tag::IR_DATA_BEGIN_SPACE);
    out_.u8(0);
    out_.u16(symbol.space);
    write_name_ref(symbol);
  } else {
    out_.tag(ir::Tag::IR_DATA_BEGIN);
    out_.u8(0);
    write_name_ref(symbol);
  }
  maybe_flush();
}

void IrWriter::write_int_item(unsigned size, std::int32_t value) {
  out_.tag(ir::Tag::IR_INT_ITEM);
  out_.u8(static_cast<std::uint8_t>(size));
  out_.i32(value);
}

// The 4-byte form of a floating constant holds the float nearest to it, as
// an initialiser of a float does, so that the constant and a variable set
// from it compare equal (the generator only cuts the digits it is given).
// A value beyond the float range is left for the generator to saturate.
double IrWriter::pool_item_value(unsigned size, double value) {
  if (size != 4 || !(std::fabs(value) <= std::numeric_limits<float>::max())) return value;
  return static_cast<double>(static_cast<float>(value));
}

void IrWriter::write_float_item(unsigned size, double value) {
  out_.tag(ir::Tag::IR_FLOAT_ITEM);
  out_.u8(static_cast<std::uint8_t>(size));
  out_.double_value(value);
}

void IrWriter::write_zero_fill(std::uint32_t count) {
  out_.tag(ir::Tag::IR_ZERO_FILL);
  out_.u32(count);
}

void IrWriter::write_data_end() {
  out_.tag(ir::Tag::IR_DATA_END);
  maybe_flush();
}

// A chunk shorter than the longest ends the string (the reader adds its
// zero byte), so a length that is a multiple of 255 ends with an empty
// chunk, and the empty string is that empty chunk alone.
void IrWriter::write_string_data(std::string_view bytes) {
  for (;;) {
    const std::string_view chunk = bytes.substr(0, ir::IR_CHUNK_MAX);
    out_.tag(ir::Tag::IR_STRING_CHUNK);
    [[maybe_unused]] const bool written = out_.chunk(chunk);
    bytes.remove_prefix(chunk.size());
    if (chunk.size() < ir::IR_CHUNK_MAX) break;
  }
  maybe_flush();
}

void IrWriter::write_address_constant(const ExprNode& expression, unsigned size) {
  out_.tag(size == 1 ? ir::Tag::IR_ADDR_TINY : size == 2 ? ir::Tag::IR_ADDR_NEAR : ir::Tag::IR_ADDR_FAR);
  if (expression.is_leaf() && expression.has_leaf(leaf::NAMED) && expression.symbol != nullptr) {
    write_symbol_place(*expression.symbol, expression.value);
    return;
  }
  if (expression.is_leaf() && expression.has_leaf(leaf::LITERAL) && expression.literal != nullptr) {
    name_ref(ir::NameRef::label(pool_label(*expression.literal)));
    out_.i32(expression.value);
    return;
  }
  name_ref(ir::NameRef::null());
  out_.i32(expression.value);
}

void IrWriter::write_pool_label(std::uint32_t label) {
  out_.tag(ir::Tag::IR_POOL_LABEL);
  out_.u8(0);  // alignment
  out_.u16(0);
  name_ref(ir::NameRef::label(static_cast<Label>(label)));
}

Label IrWriter::pool_label(LiteralEntry& entry) {
  return LiteralPool::pool_label(entry, [this] { return new_label(); });
}

void IrWriter::flush_constant_pool() {
  if (errors_reported()) return;
  for (LiteralEntry& entry : parser_.literals.entries()) {
    if (entry.label == 0) continue;
    if (entry.kind == LiteralKind::floating) {
      for (const FloatForm& form : FLOAT_FORMS) {
        if ((entry.forms & form.bit) == 0 || (entry.written & form.bit) != 0) continue;
        entry.written |= form.bit;
        write_pool_label(static_cast<Label>(entry.label + form.label_offset));
        write_float_item(form.size, pool_item_value(form.size, LiteralPool::double_value(entry)));
        write_data_end();
      }
    } else if ((entry.written & STRING_WRITTEN) == 0) {
      entry.written |= STRING_WRITTEN;
      write_pool_label(entry.label);
      if (entry.bytes.empty())
        write_int_item(1, 0);
      else
        write_string_data(entry.bytes);
      write_data_end();
    }
  }
}

// ---------------------------------------------------------------------------
// Names, declarations, types

// Objects of the file scope, statics, externals and located objects are
// reached by name; the others (locals, parameters) by the number their
// symbol holds.
void IrWriter::write_symbol_place(const Symbol& symbol, std::int32_t offset) {
  switch (symbol.storage) {
    case StorageClass::none:
    case StorageClass::static_:
    case StorageClass::extern_:
    case StorageClass::located:
      write_name_ref(symbol);
      out_.i32(offset);
      return;
    default:
      name_ref(ir::NameRef::null());
      out_.u32(static_cast<std::uint32_t>(symbol.value) + static_cast<std::uint32_t>(offset));
      return;
  }
}

void IrWriter::write_name_ref(const Symbol& symbol) {
  named_.insert(&symbol);
  std::uint16_t number = 0;
  if (symbol.storage == StorageClass::static_)
    number = static_cast<std::uint16_t>(symbol.value);
  else if (symbol.storage == StorageClass::located && symbol.has(mark::BLOCK_LOCATED))
    number = function_scope_;
  std::uint8_t flags = ir::IR_NAME_SYMBOL;
  const Type* type = symbol.type;
  if (type != nullptr && type->is(TypeKind::function))
    flags |= type->base != nullptr && is_aggregate_kind(type->base->kind) ? ir::IR_NAME_FUNCTION_STRUCT
                                                                          : ir::IR_NAME_FUNCTION;
  else
    flags |= ir::IR_NAME_OBJECT;
  if ((symbol.space & space::MEMORY) == space::FAR) flags |= ir::IR_NAME_FAR;
  if (symbol.storage == StorageClass::located) flags |= ir::IR_NAME_ABSOLUTE;
  if (type != nullptr && type->is(TypeKind::bit)) flags |= ir::IR_NAME_BIT;
  name_ref(ir::NameRef::symbol(symbol.name != nullptr ? std::string_view(symbol.name->text) : std::string_view(),
                               flags, number));
}

void IrWriter::write_declaration(const Symbol& symbol, DeclarationMode mode) {
  const Type* type = symbol.type;
  const bool function = type != nullptr && type->is(TypeKind::function);
  if (mode == DeclarationMode::reference && symbol.name != nullptr && symbol.name->text == "_asm") return;
  if (function && (symbol.space & (space::CODE | space::INLINE)) == (space::CODE | space::INLINE) &&
      symbol.has(mark::INLINE_BODY))
    return;
  std::uint32_t size = 0;
  if (function) {
    if (type->base != nullptr && is_aggregate_kind(type->base->kind)) size = TypeRules::quiet_size(type->base);
  } else if (mode == DeclarationMode::definition && type != nullptr && !type->is(TypeKind::void_)) {
    size = TypeRules::quiet_size(type);
  }
  out_.tag(mode == DeclarationMode::reference    ? ir::Tag::IR_XREF
           : mode == DeclarationMode::definition ? ir::Tag::IR_XDEF
                                                 : ir::Tag::IR_FUNCTION_BEGIN);
  write_name_ref(symbol);
  out_.u16(symbol.space);
  out_.u32(size);
  maybe_flush();
}

void IrWriter::write_external_reference(const Symbol& symbol) {
  if (symbol.name != nullptr && !referenced_.insert(symbol.name).second) return;
  write_declaration(symbol, DeclarationMode::reference);
}

ir::TypeDescriptor IrWriter::type_descriptor(const Type* type, std::uint16_t space_word) {
  type = integer_type_of(type);
  ir::TypeDescriptor descriptor;
  std::optional<ir::TypeCode> type_code = type != nullptr ? type_code_of(type->kind) : std::nullopt;
  if (!type_code) {
    parser_.diagnostics.report("PANIC! bad type code: %x", type != nullptr ? code(type->kind) : 0u);
    descriptor.code = ir::byte_of(ir::TypeCode::IR_TYPE_CHAR);
    descriptor.has_space = space_word != 0;
    descriptor.space = space_word;
    return descriptor;
  }
  descriptor.code = ir::byte_of(*type_code);
  descriptor.has_space = space_word != 0;
  descriptor.space = space_word;
  if (*type_code == ir::TypeCode::IR_TYPE_POINTER) descriptor.pointed_space = type->pointee_space;
  // A bit local packed with others (-pb) is a one-bit field of their byte.
  const bool packed_bit = type->is(TypeKind::bit) && type->bit_width != 0 && parser_.options.pack_bit_variables != 0;
  if (ir::is_bitfield_code(descriptor.code) && (!type->is(TypeKind::bit) || packed_bit)) {
    descriptor.bit_offset = type->bit_offset;
    descriptor.width = type->bit_width;
  }
  if (*type_code == ir::TypeCode::IR_TYPE_STRUCT) descriptor.size = type->size;
  return descriptor;
}

void IrWriter::write_type(const Type* type, std::uint16_t space_word) { out_.type(type_descriptor(type, space_word)); }

}  // namespace parser
