// Read and write primitives of the intermediate-code file (ir_format.h):
// numbers of each width, counted texts, IrNameRef and IrTypeDescriptor. cp8
// writes through ByteWriter, cg8 reads through ByteReader, and nothing else
// touches the byte order.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "include/ir_format.h"

namespace ir {

// The decoded fields of an IrNameRef. `named` stands for L > 0: a name may be
// present with no characters (L = 1). The characters may hold any byte,
// zero included (the -xp form of IR_FILE, the image of a floating constant).
struct NameRef {
  bool named = false;
  std::uint16_t number = 0;  // N
  std::uint8_t flags = 0;    // F, only when named
  std::string chars;

  static NameRef null() { return {}; }
  static NameRef label(std::uint16_t n) { return {false, n, 0, {}}; }
  static NameRef plain(std::string_view text) { return {true, 0, 0, std::string(text)}; }
  static NameRef symbol(std::string_view text, std::uint8_t flags, std::uint16_t number = 0) {
    return {true, number, flags, std::string(text)};
  }
  bool is_null() const { return !named && number == 0; }
  bool operator==(const NameRef&) const = default;
};

// The decoded fields of an IrTypeDescriptor. `has_space` is bit 7 of the type
// byte: a writer sets it exactly when the space word is not 0.
struct TypeDescriptor {
  std::uint8_t code = 0;           // bits 0-3 of the type byte
  std::uint8_t reserved_bits = 0;  // bits 4-6; 0 in a well-formed file
  bool has_space = false;
  std::uint16_t space = 0;          // own space word
  std::uint16_t pointed_space = 0;  // code 11
  std::uint8_t bit_offset = 0;      // codes 4, 7, 13
  std::uint8_t width = 0;
  std::uint32_t size = 0;           // code 14

  static TypeDescriptor of(TypeCode c, std::uint16_t space_word = 0) {
    TypeDescriptor t;
    t.code = byte_of(c);
    t.has_space = space_word != 0;
    t.space = space_word;
    return t;
  }
  bool operator==(const TypeDescriptor&) const = default;
};

// A line for a line field: lines beyond IR_LINE_MAX are written as
// IR_LINE_MAX, so that bit 15 stays free for the loop mark and no line is cut
// modulo 65536.
constexpr std::uint16_t line_field(std::uint32_t line) {
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(line, IR_LINE_MAX));
}
// The line field of IR_LABEL.
constexpr std::uint16_t label_line_field(std::uint32_t line, bool loop_test) {
  return static_cast<std::uint16_t>(line_field(line) | (loop_test ? IR_LINE_LOOP_MARK : 0));
}

// The characters of IR_FILE under -xp: the name after its last separator
// ("/" or "\\"), one 0x00 byte, then the directory part as given, final
// separator included. A name without a separator stays whole.
inline std::string split_file_text(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string_view::npos) return std::string(path);
  std::string text(path.substr(cut + 1));
  text += '\0';
  text += path.substr(0, cut + 1);
  return text;
}

// The two parts of IR_FILE's characters: the name and, in the -xp form, the
// directory behind the first zero byte (empty when there is none).
struct FileText {
  std::string name;
  std::string directory;
};
inline FileText file_text_parts(std::string_view chars) {
  std::size_t zero = chars.find('\0');
  if (zero == std::string_view::npos) return {std::string(chars), {}};
  return {std::string(chars.substr(0, zero)), std::string(chars.substr(zero + 1))};
}

// IR_FLOAT_ITEM and floating-constant images: an IEEE double, little-endian
// in the file whatever the host's order.
inline std::array<std::uint8_t, IR_FLOAT_BYTES> double_bytes(double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  std::array<std::uint8_t, IR_FLOAT_BYTES> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  return out;
}
inline double double_from_bytes(std::span<const std::uint8_t, IR_FLOAT_BYTES> bytes) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < IR_FLOAT_BYTES; ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// ---------------------------------------------------------------------------
// Writing: bytes are gathered in a buffer that the owner drains into its file.
class ByteWriter {
 public:
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u16(std::uint16_t value) {
    u8(static_cast<std::uint8_t>(value));
    u8(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    u16(static_cast<std::uint16_t>(value));
    u16(static_cast<std::uint16_t>(value >> 16));
  }
  void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
  void tag(Tag t) { u8(byte_of(t)); }
  void op(Op o) { u8(byte_of(o)); }
  void chars(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

  // A counted string: the length byte and the text, every double quote left
  // out and not counted. False, with nothing written, when more than
  // IR_TEXT_MAX characters remain.
  [[nodiscard]] bool counted_string(std::string_view text) {
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != '"'; });
    if (kept.size() > IR_TEXT_MAX) return false;
    u8(static_cast<std::uint8_t>(kept.size()));
    chars(kept);
    return true;
  }

  // A data chunk of IR_STRING_CHUNK or IR_ASM_TEXT: the count byte and the
  // bytes. False, with nothing written, beyond IR_CHUNK_MAX bytes.
  [[nodiscard]] bool chunk(std::string_view data) {
    if (data.size() > IR_CHUNK_MAX) return false;
    u8(static_cast<std::uint8_t>(data.size()));
    chars(data);
    return true;
  }

  // An IrNameRef. False, with nothing written, when the name has more than
  // IR_TEXT_MAX characters.
  [[nodiscard]] bool name_ref(const NameRef& ref) {
    if (!ref.named) {
      u8(0);
      u16(ref.number);
      return true;
    }
    if (ref.chars.size() > IR_TEXT_MAX) return false;
    u8(static_cast<std::uint8_t>(ref.chars.size() + 1));
    u16(ref.number);
    u8(ref.flags);
    chars(ref.chars);
    return true;
  }

  void type(const TypeDescriptor& t) {
    u8(static_cast<std::uint8_t>((t.code & IR_TYPE_CODE_MASK) | (t.reserved_bits & IR_TYPE_RESERVED_BITS) |
                                 (t.has_space ? IR_TYPE_HAS_SPACE : 0)));
    if (t.has_space) u16(t.space);
    if (t.code == byte_of(TypeCode::IR_TYPE_POINTER)) u16(t.pointed_space);
    if (is_bitfield_code(t.code)) {
      u8(t.bit_offset);
      u8(t.width);
    }
    if (t.code == byte_of(TypeCode::IR_TYPE_STRUCT)) u32(t.size);
  }

  void double_value(double value) {
    auto image = double_bytes(value);
    bytes_.insert(bytes_.end(), image.begin(), image.end());
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// ---------------------------------------------------------------------------
// Reading: one byte at a time from a 128-byte buffer, with push-back of at
// most 128 bytes. The end of the input inside a field and a push-back beyond
// the limit throw ReadError, whose text is the generator's internal-error
// text ("EOF", "BACKCH").
struct ReadError {
  enum class Kind { end_of_file, pushback_overflow };
  Kind kind;
  std::size_t offset;  // where the input stood
  const char* text() const { return kind == Kind::end_of_file ? "EOF" : "BACKCH"; }
};

class ByteReader {
 public:
  static constexpr std::size_t BUFFER_SIZE = 128;
  static constexpr std::size_t PUSHBACK_LIMIT = 128;

  explicit ByteReader(std::FILE* file) : file_(file) {}
  explicit ByteReader(std::span<const std::uint8_t> memory) : memory_(memory) {}

  // The next byte, or -1 at the end of the input.
  int get() {
    if (!pushed_.empty()) {
      int byte = pushed_.back();
      pushed_.pop_back();
      ++offset_;
      return byte;
    }
    if (position_ == count_ && !fill()) return -1;
    ++offset_;
    return buffer_[position_++];
  }

  // Gives a byte back; -1 (the end) is not kept.
  void unget(int byte) {
    if (byte < 0) return;
    if (pushed_.size() >= PUSHBACK_LIMIT) throw ReadError{ReadError::Kind::pushback_overflow, offset_};
    pushed_.push_back(static_cast<std::uint8_t>(byte));
    --offset_;
  }

  // Bytes taken so far, less those given back: the offset of the next byte.
  std::size_t offset() const { return offset_; }

  std::uint8_t u8() {
    int byte = get();
    if (byte < 0) throw ReadError{ReadError::Kind::end_of_file, offset_};
    return static_cast<std::uint8_t>(byte);
  }
  std::uint16_t u16() {
    std::uint16_t low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  std::uint32_t u32() {
    std::uint32_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

  std::string chars(std::size_t n) {
    std::string text;
    text.reserve(n);
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(u8());
    return text;
  }
  // A length byte and that many characters.
  std::string counted_string() { return chars(u8()); }

  NameRef name_ref() {
    NameRef ref;
    std::uint8_t length = u8();
    ref.number = u16();
    if (length == 0) return ref;
    ref.named = true;
    ref.flags = u8();
    ref.chars = chars(length - 1u);
    return ref;
  }

  TypeDescriptor type() {
    TypeDescriptor t;
    std::uint8_t byte = u8();
    t.code = byte & IR_TYPE_CODE_MASK;
    t.reserved_bits = byte & IR_TYPE_RESERVED_BITS;
    t.has_space = (byte & IR_TYPE_HAS_SPACE) != 0;
    if (t.has_space) t.space = u16();
    if (t.code == byte_of(TypeCode::IR_TYPE_POINTER)) t.pointed_space = u16();
    if (is_bitfield_code(t.code)) {
      t.bit_offset = u8();
      t.width = u8();
    }
    if (t.code == byte_of(TypeCode::IR_TYPE_STRUCT)) t.size = u32();
    return t;
  }

  std::array<std::uint8_t, IR_FLOAT_BYTES> double_image() {
    std::array<std::uint8_t, IR_FLOAT_BYTES> image{};
    for (auto& b : image) b = u8();
    return image;
  }

 private:
  bool fill() {
    position_ = 0;
    if (file_ != nullptr) {
      count_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    } else {
      count_ = std::min(buffer_.size(), memory_.size());
      std::copy_n(memory_.begin(), count_, buffer_.begin());
      memory_ = memory_.subspan(count_);
    }
    return count_ != 0;
  }

  std::FILE* file_ = nullptr;
  std::span<const std::uint8_t> memory_;
  std::array<std::uint8_t, BUFFER_SIZE> buffer_{};
  std::size_t position_ = 0;
  std::size_t count_ = 0;
  std::vector<std::uint8_t> pushed_;
  std::size_t offset_ = 0;
};

}  // namespace ir
