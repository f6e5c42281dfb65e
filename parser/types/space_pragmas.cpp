// "#pragma space", "#pragma section" and "#pragma attribute". The
// preprocessor hands each its operands, not macro-expanded, with a ";" in
// place of the line's end, and reports the line as bad when the handler
// leaves tokens before that ";".
#include "parser/parser.h"
#include "parser/types/spaces.h"

namespace parser {

std::uint16_t SpaceModel::read_space_word() {
  TokenStream& tokens = parser_.tokens;
  std::uint16_t word = 0;
  for (;;) {
    const Token& token = tokens.next_token();
    if (token.is(TokenKind::at)) {
      parse_space_modifier(word);
    } else if (token.is(TokenKind::keyword_volatile)) {
      word |= space::VOLATILE;
    } else {
      tokens.unget_token();
      return word;
    }
  }
}

bool SpaceModel::pragma_space(TokenList& operands) {
  TokenStream& tokens = parser_.tokens;
  TokenStream::OperandSource source(tokens, operands);

  // The class: an entry of the tables, or const (its own table), or none.
  enum class Target { all, entry, const_ };
  Target target = Target::all;
  std::size_t entry = 0;
  switch (tokens.next_token().kind) {
    case TokenKind::keyword_extern:
      target = Target::entry;
      entry = static_cast<std::size_t>(DefaultClass::external);
      break;
    case TokenKind::keyword_static:
      target = Target::entry;
      entry = static_cast<std::size_t>(DefaultClass::static_);
      break;
    case TokenKind::keyword_auto:
      target = Target::entry;
      entry = static_cast<std::size_t>(DefaultClass::local);
      break;
    case TokenKind::star:
      target = Target::entry;
      entry = static_cast<std::size_t>(DefaultClass::pointee);
      break;
    case TokenKind::keyword_const:
      target = Target::const_;
      break;
    default:
      tokens.unget_token();
      break;
  }

  // "[]" the data table only, "()" the function table only.
  bool data = true;
  bool functions = true;
  const TokenKind open = tokens.next_token().kind;
  if (open == TokenKind::left_bracket || open == TokenKind::left_paren) {
    const TokenKind close = open == TokenKind::left_bracket ? TokenKind::right_bracket : TokenKind::right_paren;
    if (!tokens.next_token().is(close)) {
      // A bracket without its partner leaves the line bad.
      tokens.unget_token();
      return source.finish();
    }
    data = open == TokenKind::left_bracket;
    functions = !data;
  } else {
    tokens.unget_token();
  }

  const std::uint16_t word = read_space_word();
  // A line is applied only when it was read completely.
  if (!source.at_end()) return source.finish();

  switch (target) {
    case Target::all:
      if (data) data_table_.fill(word);
      if (functions) function_table_.fill(word);
      break;
    case Target::entry:
      if (data) data_table_[entry] = word;
      if (functions) function_table_[entry] = word;
      break;
    case Target::const_:
      if (data && functions) {
        // Const objects get a table of their own; later "#pragma space"
        // lines for data or functions no longer move them.
        const_table_ = ConstTable::separate;
        separate_const_table_.fill(word);
      } else {
        const_table_ = data ? ConstTable::data : ConstTable::function;
      }
      break;
  }
  return source.finish();
}

bool SpaceModel::pragma_section(TokenList& operands) {
  TokenStream& tokens = parser_.tokens;
  TokenStream::OperandSource source(tokens, operands);

  std::uint16_t word = 0;
  for (;;) {
    const Token& token = tokens.next_token();
    if (token.is(TokenKind::keyword_const)) {
      word |= space::CONST;
    } else if (token.is(TokenKind::keyword_bool)) {
      word |= space::PACKED;  // the bit-section mark
    } else if (token.is(TokenKind::at)) {
      parse_space_modifier(word);
    } else {
      tokens.unget_token();
      break;
    }
  }
  word &= static_cast<std::uint16_t>(~space::VOLATILE);

  // (name) code, [name] uninitialised data, {name} initialised data.
  const TokenKind open = tokens.next_token().kind;
  TokenKind close;
  switch (open) {
    case TokenKind::left_paren:
      close = TokenKind::right_paren;
      break;
    case TokenKind::left_bracket:
      close = TokenKind::right_bracket;
      break;
    case TokenKind::left_brace:
      close = TokenKind::right_brace;
      break;
    default:
      tokens.unget_token();
      return source.finish();
  }
  std::string name;
  const Token& name_token = tokens.next_token();
  if (name_token.is(TokenKind::identifier))
    name = name_token.name->text;
  else
    tokens.unget_token();
  if (!tokens.expect_token(close).is(close) || !source.at_end()) return source.finish();

  // The defaults of file scope complete the word. A volatile among them
  // never reaches it: in a section word that bit marks uninitialised data.
  if (open == TokenKind::left_paren) {
    word = static_cast<std::uint16_t>(apply_default_space(word, StorageClass::none, TypeKind::function) | space::CODE);
  } else {
    word = apply_default_space(word, StorageClass::none, TypeKind::int_);
  }
  word &= static_cast<std::uint16_t>(~space::VOLATILE);
  if (open == TokenKind::left_bracket) word |= space::VOLATILE;

  if (section_output == nullptr) parser_.diagnostics.fatal("intermediate code is not available yet");
  section_output->announce_space_modifiers();
  if ((word & space::VOLATILE) != 0 && (word & space::CONST) == 0) section_output->write_pending_objects();
  if ((word & space::CONST) != 0) {
    section_output->flush_constant_pool();
    std::uint32_t section = 0;
    if (!name.empty()) {
      const auto [place, added] =
          const_sections_.try_emplace(name, static_cast<std::uint32_t>(const_sections_.size() + 1));
      section = place->second;
    }
    parser_.literals.set_current_section(section);
  }
  section_output->write_section_record(word, name);
  return source.finish();
}

bool SpaceModel::pragma_attribute(TokenList& operands) {
  Declarations& declarations = parser_.declarations;
  Diagnostics& diagnostics = parser_.diagnostics;
  TokenStream::OperandSource source(parser_.tokens, operands);
  Symbol record{};
  declarations.parse_decl_specifiers(record, ClassList::any);
  if (!declarations.parse_declarator(record)) {
    diagnostics.report("invalid #pragma attribute syntax");
    return source.finish();
  }
  InternedName* name = record.name;
  if (name == nullptr) {
    diagnostics.report("missing #pragma attribute name");
    return source.finish();
  }
  const int length = static_cast<int>(name->text.size());
  if (declarations.find_symbol(name, attribute_list, nullptr) != nullptr) {
    diagnostics.report("duplicate #pragma attribute name %.*s", length, name->text.c_str());
  } else if (declarations.find_symbol(name, declarations.ordinary_scope, nullptr) != nullptr) {
    diagnostics.report("redeclared #pragma attribute name %.*s", length, name->text.c_str());
  } else {
    Symbol* entry = parser_.records.new_symbol(attribute_list, name, record.storage, record.type);
    entry->space = record.space;
    entry->flags = record.flags;
    entry->value = record.value;
  }
  return source.finish();
}

}  // namespace parser
