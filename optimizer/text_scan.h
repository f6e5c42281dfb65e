// Character classes and scanning steps of assembly lines, shared by the
// reader, the line parser, the label references and the rules.
#pragma once

#include <cstddef>
#include <string_view>

namespace optimizer {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The character at i, or the zero byte past the end of the text.
inline char char_at(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// The first position from i that holds no blank.
inline std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

// Characters of a word at the start of a line or after a label's ":":
// letters, digits, "." and "_", and "$" of names such as a static frame "_f$L".
inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '.' || c == '_' || c == '$';
}

// The end of the word that begins at i.
inline std::size_t scan_word(std::string_view text, std::size_t i) {
  while (i < text.size() && is_word_char(text[i])) ++i;
  return i;
}

}  // namespace optimizer
