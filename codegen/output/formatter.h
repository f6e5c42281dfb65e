// The output formatter of cg8. Every line of the assembly text passes through
// asm_printf, which expands the generator's compact notation into the
// assembler's line form:
//
//   blank      a tab (a blank in a comment)     ;    a line end
//   /          ";" and the rest of the line is a comment
//   <          "_", and a following sigil @ ^ & ! is dropped
//   >          "L"        $  "*"       {  "~"       ~  "_"
//   code 1     nothing (filler)
//   code 2, 3  a literal byte 0x06, 0x00 (how verbatim() carries those bytes)
//   code 5     long-branch expansion: a new label, a line end and " jp" or
//              " jpf"; the label is defined at the next line end
//   code 6     verbatim on/off: everything between two of them is written as is
//   code 7     " call " (" callf " with -fl)
//   codes 8-31 a tab and a mnemonic of MNEMONIC_TABLE
//   backquote  ends a fragment: asm_printf returns false
//   %% %  %i 16-bit signed  %l 32-bit signed  %u 16-bit unsigned  %o 16-bit
//   octal  %n a label number  %p a text, itself formatted  %~ "~"
//   %E %F %G %I %J %O %Q %S %T the debug directive words
//
// Arguments are typed: a number or a text. Nested texts (%p and the words the
// formatter inserts) take their arguments from the same list, and a "%" at
// the end of one call takes its specifier from the start of the next, so a
// fragment may be printed in pieces.
//
// Text that comes from the intermediate code is never a format: it goes
// through write_chars, or into a format only wrapped by verbatim().
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace codegen {

class Generator;

inline constexpr char CODE_FILLER = '\x01';
inline constexpr char CODE_BYTE_6 = '\x02';
inline constexpr char CODE_BYTE_0 = '\x03';
inline constexpr char CODE_LONG_BRANCH = '\x05';
inline constexpr char CODE_VERBATIM = '\x06';
inline constexpr char CODE_CALL = '\x07';
inline constexpr char CODE_FIRST_MNEMONIC = '\x08';
inline constexpr char FRAGMENT_END = '`';

// Mnemonics of the control codes 8 to 31, in code order.
inline constexpr std::array<std::string_view, 24> MNEMONIC_TABLE{
    "exg", "ldf ", "pop", "ld",  "push", "clr", "cp",     "add",    "sub",   "inc",    "dec", "sra",
    "srl", "rrc",  "sll", "rlc", "and a,", "bcp a,", "or a,", "xor a,", "tnz", "swap", "neg", "cpl",
};

class FormatArg {
 public:
  template <std::integral T>
  FormatArg(T value) : number_(static_cast<std::int64_t>(value)) {}  // NOLINT: implicit by design
  FormatArg(std::string_view text) : text_(text), is_text_(true) {}  // NOLINT
  FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}  // NOLINT
  FormatArg(const char* text) : FormatArg(std::string_view(text)) {}  // NOLINT

  bool is_text() const { return is_text_; }
  std::int64_t number() const { return number_; }
  std::string_view text() const { return text_; }

 private:
  std::int64_t number_ = 0;
  std::string_view text_;
  bool is_text_ = false;
};

// Formatter state kept between calls.
struct FormatterState {
  bool comment = false;          // "/" until the line end: blanks stay blanks
  bool skip_sigil = false;       // after "<": drop a sigil
  bool pending_percent = false;  // the last call ended in "%"
  bool verbatim = false;         // between two code 6
  std::uint16_t pending_label = 0;  // made by code 5, defined at the next line end
};

// The 128-byte output buffer and where it goes.
struct OutputBuffer {
  static constexpr std::size_t SIZE = 128;
  std::array<char, SIZE> data{};
  std::size_t count = 0;
  std::FILE* sink = nullptr;
};

// Formats text with args. Returns true at the end of the text, false at a
// fragment end (backquote).
bool asm_printf(Generator& g, std::string_view format, std::initializer_list<FormatArg> args = {});
bool asm_printf(Generator& g, std::string_view format, std::span<const FormatArg> args);

// Buffers one character; a failed write is the internal error "can't write!".
void put_out_char(Generator& g, char c);
// Writes the buffer and flushes the sink; "can't write!" on failure.
void flush_output(Generator& g);
// Writes text unformatted.
void write_chars(Generator& g, std::string_view text);

// ">" and the octal digits of a label number, least significant first.
std::string label_text(std::uint16_t number);
// Text that the formatter writes unchanged, whatever bytes it holds.
std::string verbatim(std::string_view raw);
// A formatter text as a message shows it: verbatim marks dropped.
std::string display_text(std::string_view text);

}  // namespace codegen
