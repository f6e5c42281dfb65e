// The parser's tokens: what the token stream makes of the preprocessed
// lines, and the records of a function body kept for in-line expansion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parser/token_kinds.h"

namespace parser {

struct InternedName;
struct LiteralEntry;

struct Token {
  TokenKind kind = TokenKind::end_of_input;
  long line = 0;
  int column = 0;  // from 0 at the start of the token's physical line
  int length = 0;  // of the token's text (of the first one for joined tokens)
  // Assembly text: the line is the first of its #asm block.
  bool block_start = false;

  // The value, by kind:
  // integer and character constants (kinds 160 to 163): the 32-bit value;
  std::uint32_t number = 0;
  // identifiers: the interned name;
  InternedName* name = nullptr;
  // string literals and floating constants: the pool entry;
  LiteralEntry* literal = nullptr;
  // assembly text: the line's tokens with the blank texts before them.
  std::string text;

  // A token replayed from a record: the file name recorded with it.
  const std::string* recorded_file = nullptr;

  bool is(TokenKind k) const { return kind == k; }
  // Constants of the integer kinds (character constants are int).
  bool is_integer_constant() const {
    return kind >= TokenKind::int_constant && kind <= TokenKind::unsigned_long_constant;
  }
};

// A token as recorded: string literals keep their bytes, so that the
// replay pools them again in the section current then.
struct RecordedToken {
  Token token;  // its literal is left null for a string literal
  std::string bytes;
  const std::string* file_name = nullptr;
};

// The tokens of a recorded function body, in order.
using TokenRecord = std::vector<RecordedToken>;

}  // namespace parser
