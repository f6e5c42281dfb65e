/*
 * Turns a text into intermediate-code bytes in one pass, writing output while it reads.
 * assemble_ir() gives the text to a Builder, whose run() takes one record at a time: the name
 * picks a table row, and field() reads and writes one piece for each letter of that row. The
 * methods share a read position, a line count, a parenthesis depth and the output, so they must
 * run in the order of the format's fields. Expression trees are read by recursion. A fault leaves
 * as an exception with the line, and the bytes built so far are lost.
 */
#include "ir_assembler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace irtest {

namespace {

// Field letters of a record layout:
//   b byte  w u16  x u16 (space or section word)  l u32  i u32 (signed)
//   n IrNameRef  t IrTypeDescriptor  e expression tree  d IEEE double
//   s text with a byte count  c string chunk (byte count)  a assembler chunk
//   E text with a u16 count   L u16 label line with an optional "loop"
//   r case run: u16 count, u32 first, labels   p case list: u16 count, pairs
struct RecordLayout {
  // Compared exactly with the word in the text, case included.
  const char* name;
  // Written ahead of the fields. Rows with the layout "*" return before it is used, so their 0
  // does not clash with IR_END.
  std::uint8_t tag;
  // The letters stand in the order of the fields, which is the same in the text and in the bytes.
  // A "*" marks a row of plain numbers without a tag.
  const char* fields;
};

// Written again from the format's tables on purpose (see the header).
constexpr std::array<RecordLayout, 56> RECORDS{{
    {"IR_END", 0x00, ""},
    {"IR_FILE", 0x13, "n"},
    {"IR_LINE", 0x14, "w"},
    {"IR_SPACE_DECL", 0xBA, "n"},
    {"IR_SECTION", 0xCC, "xs"},
    {"IR_ASM_TEXT", 0xCB, "a"},
    {"IR_DATA_BEGIN", 0x83, "bn"},
    {"IR_DATA_BEGIN_SPACE", 0xC7, "bxn"},
    {"IR_EQUATE", 0xC9, "bnl"},
    {"IR_INT_ITEM", 0x89, "bl"},
    {"IR_FLOAT_ITEM", 0x85, "bd"},
    {"IR_STRING_CHUNK", 0x94, "c"},
    {"IR_ZERO_FILL", 0x93, "l"},
    {"IR_ADDR_TINY", 0xC5, "ni"},
    {"IR_ADDR_NEAR", 0xC0, "ni"},
    {"IR_ADDR_FAR", 0xC8, "ni"},
    {"IR_POOL_LABEL", 0xB8, "bxn"},
    {"IR_DATA_END", 0xD2, ""},
    {"IR_XDEF", 0x84, "nxl"},
    {"IR_XREF", 0x90, "nxl"},
    {"IR_LINE_RANGE", 0xFB, "ww"},
    {"IR_ERROR_TEXT", 0xFE, "E"},
    {"IR_DEBUG_FILE", 0xD7, "bn"},
    {"IR_DEBUG_STATIC_NAME", 0xD6, "bn"},
    {"IR_DEBUG_LABEL", 0xD5, "bn"},
    {"IR_DEBUG_STRING", 0xBB, "s"},
    {"IR_FUNCTION_BEGIN", 0x86, "nxl"},
    {"IR_FIRST_ARG_TYPE", 0xD9, "t"},
    {"IR_ARG_SIZE", 0xDA, "l"},
    {"IR_FRAME_SIZE", 0x81, "i"},
    {"IR_FUNCTION_END", 0xD3, ""},
    {"IR_EVAL", 0x96, "e"},
    {"IR_JUMP", 0x8B, "w"},
    {"IR_LABEL", 0x8C, "wL"},
    {"IR_CASE_LABEL", 0x82, "wL"},
    {"IR_JUMP_LT", 0x8D, "wee"},
    {"IR_JUMP_GE", 0x87, "wee"},
    {"IR_JUMP_GT", 0x88, "wee"},
    {"IR_JUMP_LE", 0x8E, "wee"},
    {"IR_JUMP_EQ", 0x8A, "wee"},
    {"IR_JUMP_NE", 0x8F, "wee"},
    {"IR_RETURN", 0x92, ""},
    {"IR_SWITCH_BYTE", 0xBE, "w"},
    {"IR_SWITCH_WORD", 0x95, "w"},
    {"IR_SWITCH_LONG", 0xBD, "w"},
    {"IR_POSITION", 0xBC, "wwww"},
    {"IR_REGISTER_RESET", 0x91, ""},
    {"IR_IGNORED_D0", 0xD0, ""},
    {"IR_IGNORED_D1", 0xD1, ""},
    {"IR_CASE_TABLE", 0xB9, "bwwww"},
    {"IR_CASE_RUN", 0xCD, "r"},
    {"IR_CASE_LIST", 0xCE, "p"},
    {"IR_CASE_END", 0x97, ""},
    {"byte", 0, "*"},
    {"u16", 0, "*"},
    {"u32", 0, "*"},
}};

// Bit 0x80 of the byte steers the reading: expression() takes one more operand at the end when it
// is set. A new row with the wrong bit would shift everything read after it.
struct OperatorByte {
  const char* name;
  std::uint8_t byte;
};

// The size must equal the number of rows. With a larger size the spare rows would have a null
// name, which the comparison with a std::string can't take.
constexpr std::array<OperatorByte, 47> OPERATORS{{
    {"leaf", 0x00},       {"add", 0xDE},        {"sub", 0xD8},         {"mul", 0xE2},
    {"div", 0x85},        {"mod", 0x99},        {"shl", 0x97},         {"shr", 0xA0},
    {"and", 0xC1},        {"xor", 0xA3},        {"or", 0x9C},          {"lt", 0x95},
    {"ge", 0x90},         {"gt", 0x8F},         {"le", 0x96},          {"eq", 0x94},
    {"ne", 0x9B},         {"logand", 0x82},     {"logor", 0x9D},       {"assign", 0x88},
    {"add_assign", 0x8E}, {"sub_assign", 0x8B}, {"mul_assign", 0x91},  {"div_assign", 0x87},
    {"mod_assign", 0x8C}, {"shl_assign", 0x89}, {"shr_assign", 0x8A},  {"and_assign", 0x86},
    {"xor_assign", 0x92}, {"or_assign", 0x8D},  {"postinc", 0xAA},     {"postdec", 0xA7},
    {"comma", 0xA8},      {"cond", 0x9F},       {"neg", 0x6C},         {"compl", 0x43},
    {"not", 0x5A},        {"deref", 0x6B},      {"addr", 0x64},        {"cast", 0x66},
    {"call", 0xA9},       {"call_noargs", 0x69}, {"arg", 0xA5},        {"asm", 0xB4},
    {"asm_noargs", 0x71}, {"neg_self", 0x72},   {"compl_self", 0x73},
}};

// The code also tells type() what must follow in parentheses: a space word for 11, a size for 14,
// a bit offset and a width for 4, 7 and 13.
struct TypeName {
  const char* name;
  std::uint8_t code;
};

constexpr std::array<TypeName, 14> TYPES{{
    {"char", 1},  {"uchar", 2}, {"int", 3},     {"bits16", 4}, {"uint", 5},   {"long", 6},   {"bits32", 7},
    {"ulong", 8}, {"float", 9}, {"double", 10}, {"ptr", 11},   {"fptr", 12},  {"bits8", 13}, {"struct", 14},
}};

// Names for some values of a leaf's class byte; expression() also takes a plain number, so other
// values can be written too.
struct ClassName {
  const char* name;
  std::uint8_t value;
};

constexpr std::array<ClassName, 5> CLASSES{{
    {"memory", 0}, {"result", 1}, {"selector", 2}, {"local", 32}, {"param", 160},
}};

// The flags a name starts with when this word stands directly before its opening quote. Modifiers
// in brackets are added to them or replace them.
struct SymbolKind {
  const char* name;
  std::uint8_t flags;
};

constexpr std::array<SymbolKind, 5> SYMBOL_KINDS{{
    {"obj", 0x81}, {"fn", 0x84}, {"dfn", 0x85}, {"sfn", 0x86}, {"name", 0x00},
}};

// Keeps only a view, so the text must outlive the Builder. Position and output are not reset, so
// each text needs its own.
class Builder {
 public:
  explicit Builder(std::string_view text) : text_(text) {}

  std::vector<std::uint8_t> run() {
    for (;;) {
      // Between records newlines are plain blanks, so empty lines and comment lines pass here. An
      // empty text gives an empty result.
      skip_blanks(true);
      if (pos_ >= text_.size()) break;
      std::string name = word();
      if (name.empty()) fail("a record name expected");
      record(name);
      skip_blanks(false);
      // A surplus field is caught here; without this check it would be taken for the name of the
      // next record.
      if (pos_ < text_.size() && text_[pos_] != '\n') fail("unexpected text after " + name);
    }
    return out_;
  }

 private:
  // The line is that of the read position. Outside parentheses the field readers do not pass a
  // newline, so a missing number is reported on its own line and not on the next.
  [[noreturn]] void fail(const std::string& message) { throw AssembleError{line_, message}; }

  // Blanks and comments; newlines only when allowed (inside parentheses).
  void skip_blanks(bool cross_lines) {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '\n' && cross_lines) {
        // The only place where a newline is passed, which keeps line_ right. Comments stop in
        // front of theirs, and quoted() refuses a raw one.
        ++pos_;
        ++line_;
      } else if (c == '#' || c == ';') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Ends the lists whose length the text does not give. It moves past blanks first, so after a
  // false answer the next reader starts at a token.
  bool at_line_end() {
    skip_blanks(depth_ > 0);
    return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == ')';
  }

  // The zero character stands for the end of the text, so callers can compare without a bounds
  // check of their own.
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  // Skips no blanks, so a caller that allows them must skip them first: "bits16(3, 5)" is read,
  // while "bits16(3 ,5)" fails at the comma.
  void expect(char c) {
    if (peek() != c) fail(std::string("'") + c + "' expected");
    ++pos_;
  }

  // Gives an empty string and moves nowhere when no word starts here; callers then fail in their
  // table lookup or on the empty name.
  std::string word() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // A number of the given width in bits; negative values in two's complement.
  std::uint32_t number(int bits) {
    skip_blanks(depth_ > 0);
    bool negative = false;
    if (peek() == '-') {
      negative = true;
      ++pos_;
    }
    std::size_t start = pos_;
    int base = 10;
    if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") {
      base = 16;
      pos_ += 2;
      // Moved past the prefix so that "0x" without digits is refused below as no number.
      start = pos_;
    }
    std::uint64_t value = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
      int digit = c <= '9' ? c - '0' : c - 'a' + 10;
      // Hex letters end a decimal number. In "12a" the value is 12 and the "a" is left for the
      // next reader.
      if (digit >= base) break;
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
      // Checked after every digit, so the 64-bit value can't wrap however many digits follow.
      if (value > 0xFFFFFFFFull) fail("number too large");
      ++pos_;
    }
    if (pos_ == start) fail("a number expected");
    std::uint64_t limit = bits == 32 ? 0xFFFFFFFFull : (1ull << bits) - 1;
    if (negative) {
      // With 8 bits the limit is 255 and the lowest value is -128, from (255 >> 1) + 1. The next
      // line turns -1 into 0xFF.
      if (value > (limit >> 1) + 1) fail("number out of range");
      return static_cast<std::uint32_t>((~value + 1) & limit);
    }
    if (value > limit) fail("number out of range");
    return static_cast<std::uint32_t>(value);
  }

  // The result may hold zero bytes, from \0 or \x00, so its length has to be taken from size() and
  // not from a search for a terminator.
  std::string quoted() {
    skip_blanks(depth_ > 0);
    expect('"');
    std::string text;
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') fail("unterminated text");
      char c = text_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (pos_ >= text_.size()) fail("unterminated text");
      char e = text_[pos_++];
      switch (e) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '0': text += '\0'; break;
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        case 'x': {
          // Exactly two digits are taken, so in \x41B the "B" is an ordinary character.
          if (pos_ + 2 > text_.size()) fail("bad \\x escape");
          std::string hex(text_.substr(pos_, 2));
          char* end = nullptr;
          long v = std::strtol(hex.c_str(), &end, 16);
          if (end != hex.c_str() + 2) fail("bad \\x escape");
          text += static_cast<char>(v);
          pos_ += 2;
          break;
        }
        default: fail(std::string("unknown escape \\") + e);
      }
    }
    return text;
  }

  void put8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  // Low byte first: 0x1234 becomes 34 12. put32() builds on this and writes the low word first.
  void put16(std::uint32_t v) {
    put8(v & 0xFF);
    put8((v >> 8) & 0xFF);
  }
  void put32(std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  }
  void put_text(const std::string& text) { out_.insert(out_.end(), text.begin(), text.end()); }

  // The length goes into one byte, so max must not exceed 255.
  void counted(const std::string& text, std::size_t min, std::size_t max) {
    if (text.size() < min || text.size() > max) fail("text length " + std::to_string(text.size()) + " out of range");
    put8(static_cast<std::uint32_t>(text.size()));
    put_text(text);
  }

  // Writes a length byte, a 16-bit number and, for a named reference, flags and characters. A
  // length of 0 means no name: "-" gives 00 00 00 and "@5" gives 00 05 00.
  void name_ref() {
    skip_blanks(depth_ > 0);
    char c = peek();
    if (c == '-') {
      ++pos_;
      put8(0);
      put16(0);
      return;
    }
    if (c == '@') {
      ++pos_;
      std::uint32_t n = number(16);
      put8(0);
      put16(n);
      return;
    }
    std::uint32_t flags = 0;
    if (c != '"') {
      std::string kind = word();
      auto it = std::find_if(SYMBOL_KINDS.begin(), SYMBOL_KINDS.end(),
                             [&](const SymbolKind& k) { return kind == k.name; });
      // The quote must follow the kind directly; a blank between them is an error.
      if (it == SYMBOL_KINDS.end() || peek() != '"') fail("a name expected");
      flags = it->flags;
    }
    std::string chars = quoted();
    std::uint32_t number_field = 0;
    if (peek() == '[') {
      ++pos_;
      for (;;) {
        std::string item = word();
        // The words add a bit to the flags of the kind: obj"x"[far] has 0x81 | 0x08 = 0x89.
        if (item == "far") {
          flags |= 0x08;
        } else if (item == "abs") {
          flags |= 0x10;
        } else if (item == "bit") {
          flags |= 0x20;
        } else if (item == "n" && peek() == '=') {
          ++pos_;
          number_field = number(16);
        } else if (item == "f" && peek() == '=') {
          ++pos_;
          // Replaces all flags, those of the kind and of earlier modifiers included, so "far" has
          // an effect only when it comes after f=.
          flags = number(8);
        } else {
          fail("unknown name modifier " + item);
        }
        if (peek() == ']') break;
        expect(',');
      }
      ++pos_;
    }
    if (chars.size() > 254) fail("name too long");
    // The length counts the flags byte too, hence the limit of 254 characters. It is at least 1,
    // which keeps an empty name apart from a null one. obj"x" gives 02 00 00 81 78.
    put8(static_cast<std::uint32_t>(chars.size() + 1));
    put16(number_field);
    put8(flags);
    put_text(chars);
  }

  // Reads the whole type before writing, because the own space comes last in the text but directly
  // after the code in the bytes: ptr(1)@2 gives 8B 02 00 01 00.
  void type() {
    skip_blanks(depth_ > 0);
    std::string name = word();
    auto it = std::find_if(TYPES.begin(), TYPES.end(), [&](const TypeName& t) { return name == t.name; });
    if (it == TYPES.end()) fail("unknown type '" + name + "'");
    std::uint8_t code = it->code;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool bitfield = code == 4 || code == 7 || code == 13;
    if (code == 11 || code == 14 || bitfield) {
      expect('(');
      a = number(code == 14 ? 32 : code == 11 ? 16 : 8);
      if (bitfield) {
        expect(',');
        b = number(8);
      }
      expect(')');
    }
    bool has_space = false;
    std::uint32_t space = 0;
    if (peek() == '@') {
      ++pos_;
      has_space = true;
      space = number(16);
    }
    // Bit 0x80 announces the space word, so "@0" is not the same as no "@" at all.
    put8(code | (has_space ? 0x80u : 0u));
    if (has_space) put16(space);
    if (code == 11) put16(a);
    if (bitfield) {
      put8(a);
      put8(b);
    }
    if (code == 14) put32(a);
  }

  double float_value() {
    skip_blanks(false);
    if (text_.substr(pos_, 5) == "bits(") {
      pos_ += 5;
      std::uint64_t bits = 0;
      if (text_.substr(pos_, 2) != "0x") fail("bits(0x...) expected");
      pos_ += 2;
      std::size_t start = pos_;
      while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
        bits = (bits << 4) | static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
      }
      // All 64 bits must be spelled out, leading zeros included. The count also bounds the shifts
      // above, which would push out the first digits of a longer number.
      if (pos_ - start != 16) fail("bits() takes 16 hex digits");
      expect(')');
      return std::bit_cast<double>(bits);
    }
    // The literal is cut out first because strtod needs a terminated string, which a view does not
    // promise.
    std::size_t end = text_.find_first_of(" \t\r\n#;", pos_);
    std::string literal(text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_));
    char* stop = nullptr;
    double value = std::strtod(literal.c_str(), &stop);
    // strtod must use up the whole literal, otherwise "1.5x" would pass as 1.5.
    if (literal.empty() || stop != literal.c_str() + literal.size()) fail("a floating value expected");
    pos_ += literal.size();
    return value;
  }

  // Low byte first, whatever the host's byte order: 1.5 gives six zero bytes, then F8 3F.
  void put_double(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) put8(static_cast<std::uint32_t>((bits >> (8 * i)) & 0xFF));
  }

  void expression() {
    // Newlines are allowed even before the first parenthesis, so a tree may start on the line
    // after its record's name.
    skip_blanks(true);
    expect('(');
    // While the depth is above zero the other readers also pass newlines, so it must go up before
    // the operands and down only after the closing parenthesis.
    ++depth_;
    skip_blanks(true);
    std::string name = word();
    auto it = std::find_if(OPERATORS.begin(), OPERATORS.end(), [&](const OperatorByte& o) { return name == o.name; });
    if (it == OPERATORS.end()) fail("unknown operator '" + name + "'");
    std::uint8_t op = it->byte;
    put8(op);
    type();
    // A leaf is the end of the recursion: name, 32-bit offset, class and contents take the place
    // of operands.
    if (op == 0x00) {
      name_ref();
      put32(number(32));
      skip_blanks(true);
      if (std::isdigit(static_cast<unsigned char>(peek()))) {
        put8(number(8));
      } else {
        std::string cls = word();
        auto c = std::find_if(CLASSES.begin(), CLASSES.end(), [&](const ClassName& k) { return cls == k.name; });
        if (c == CLASSES.end()) fail("unknown leaf class '" + cls + "'");
        put8(c->value);
      }
      put8(number(8));
    } else {
      expression();
      // The middle operand of cond. The first was read above and the third comes from the 0x80
      // test below, as 0x9F has that bit.
      if (op == 0x9F) expression();
      if (op == 0xB4 || op == 0x71) {
        std::string text = quoted();
        if (text.size() > 254) fail("_asm text too long");
        // The count includes the closing zero byte: "nop" is written as 04 6E 6F 70 00. It stands
        // between the callee and the arguments.
        put8(static_cast<std::uint32_t>(text.size() + 1));
        put_text(text);
        put8(0);
      }
      if (op & 0x80) expression();
    }
    skip_blanks(true);
    expect(')');
    --depth_;
  }

  // Accepted wherever the name appears, not only at the start; nothing here demands a header.
  void header() {
    put8(0xCB);
    put8(number(8));
    put8(number(8));
    put8(0xFF);
    put8(number(8));
    while (!at_line_end()) counted(quoted(), 0, 255);
    // A count of 0 ends the list of texts.
    put8(0);
  }

  void raw(const std::string& kind) {
    if (kind == "chars") {
      put_text(quoted());
      return;
    }
    int bits = kind == "byte" ? 8 : kind == "u16" ? 16 : 32;
    // The first number is read without a test for the line's end, so a line with none is an error.
    do {
      std::uint32_t v = number(bits);
      if (bits == 8) put8(v);
      else if (bits == 16) put16(v);
      else put32(v);
    } while (!at_line_end());
  }

  void record(const std::string& name) {
    if (name == "IR_HEADER") return header();
    // "chars" has no row in the table, so it must be caught before the lookup.
    if (name == "chars") return raw(name);
    auto it = std::find_if(RECORDS.begin(), RECORDS.end(), [&](const RecordLayout& r) { return name == r.name; });
    if (it == RECORDS.end()) fail("unknown record '" + name + "'");
    if (std::strcmp(it->fields, "*") == 0) return raw(name);
    put8(it->tag);
    for (const char* f = it->fields; *f != '\0'; ++f) field(*f);
  }

  void field(char kind) {
    switch (kind) {
      case 'b': put8(number(8)); break;
      case 'w':
      case 'x': put16(number(16)); break;
      // Signed and unsigned fields share one reader, as number() accepts both: -1 and 0xFFFFFFFF
      // give the same four bytes.
      case 'l':
      case 'i': put32(number(32)); break;
      case 'n': name_ref(); break;
      case 't': type(); break;
      case 'e': expression(); break;
      case 'd': put_double(float_value()); break;
      case 's':
      case 'c': counted(quoted(), 0, 255); break;
      case 'a': counted(quoted(), 1, 255); break;
      case 'E': {
        std::string text = quoted();
        if (text.size() > 0xFFFF) fail("text too long");
        put16(static_cast<std::uint32_t>(text.size()));
        put_text(text);
        break;
      }
      case 'L': {
        std::uint32_t line = number(16);
        skip_blanks(false);
        if (text_.substr(pos_, 4) == "loop") {
          pos_ += 4;
          // The mark shares the word with the line number: "12 loop" becomes 0x800C, written as 0C
          // 80.
          line |= 0x8000;
        }
        put16(line);
        break;
      }
      case 'r': {
        std::uint32_t first = number(32);
        // The count comes first in the bytes but is known only at the line's end, so the labels
        // are collected. "10 1 2" gives 02 00, 0A 00 00 00, 01 00, 02 00.
        std::vector<std::uint32_t> labels;
        while (!at_line_end()) labels.push_back(number(16));
        put16(static_cast<std::uint32_t>(labels.size()));
        put32(first);
        for (std::uint32_t label : labels) put16(label);
        break;
      }
      case 'p': {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        while (!at_line_end()) {
          std::uint32_t value = number(32);
          expect(':');
          pairs.emplace_back(value, number(16));
        }
        put16(static_cast<std::uint32_t>(pairs.size()));
        for (auto [value, label] : pairs) {
          // A pair is six bytes, value before label: "1:7" gives 01 00 00 00 07 00.
          put32(value);
          put16(label);
        }
        break;
      }
      default: fail("bad layout");
    }
  }

  std::string_view text_;
  // Stays within the text's size, which the substr() calls rely on: they throw for a start beyond
  // the end.
  std::size_t pos_ = 0;
  int line_ = 1;
  // Counts the parentheses of expressions only; those of types do not let a newline pass.
  int depth_ = 0;
  std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> assemble_ir(std::string_view text) { return Builder(text).run(); }

}  // namespace irtest
