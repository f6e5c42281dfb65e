/*
 * Turns the bytes of an intermediate-code file back into the text that the builder reads.
 * dump_ir() runs a Dumper, which checks the header and then loops over the records: the tag byte
 * picks a table row and each letter of the row reads one field from the shared reader and prints
 * it. A record has no overall length, so every field must be read in full and in order to find the
 * next tag. The first fault ends the dump with a message, and the lines finished before it stay in
 * the output.
 */
#include "ir_dumper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "include/ir_format.h"
#include "include/ir_io.h"

namespace irtest {

namespace {

using ir::Op;
using ir::Tag;

// Field letters as in the builder: b byte, w u16, x u16 hex, l u32, i u32
// signed, n IrNameRef, t type, e tree, d double, s/c byte-counted text, a
// assembler chunk (1 to 255), E u16-counted text, L label line, r case run,
// p case list, z item size (checked per record).
struct RecordLayout {
  // Compared with the byte read from the file, through ir::byte_of().
  Tag tag;
  std::string_view name;
  // Walked from left to right; each letter takes its bytes from the reader, so one wrong letter
  // puts all later records out of step.
  std::string_view fields;
};

// The printed name is made from the constant's own name, so the two can't drift apart.
#define RECORD(tag, fields) RecordLayout{Tag::tag, #tag, fields}
constexpr std::array<RecordLayout, 53> RECORDS{{
    RECORD(IR_END, ""),
    RECORD(IR_FILE, "n"),
    RECORD(IR_LINE, "w"),
    RECORD(IR_SPACE_DECL, "n"),
    RECORD(IR_SECTION, "xs"),
    RECORD(IR_ASM_TEXT, "a"),
    RECORD(IR_DATA_BEGIN, "bn"),
    RECORD(IR_DATA_BEGIN_SPACE, "bxn"),
    RECORD(IR_EQUATE, "bnl"),
    RECORD(IR_INT_ITEM, "zl"),
    RECORD(IR_FLOAT_ITEM, "zd"),
    RECORD(IR_STRING_CHUNK, "c"),
    RECORD(IR_ZERO_FILL, "l"),
    RECORD(IR_ADDR_TINY, "ni"),
    RECORD(IR_ADDR_NEAR, "ni"),
    RECORD(IR_ADDR_FAR, "ni"),
    RECORD(IR_POOL_LABEL, "bxn"),
    RECORD(IR_DATA_END, ""),
    RECORD(IR_XDEF, "nxl"),
    RECORD(IR_XREF, "nxl"),
    RECORD(IR_LINE_RANGE, "ww"),
    RECORD(IR_ERROR_TEXT, "E"),
    RECORD(IR_DEBUG_FILE, "bn"),
    RECORD(IR_DEBUG_STATIC_NAME, "bn"),
    RECORD(IR_DEBUG_LABEL, "bn"),
    RECORD(IR_DEBUG_STRING, "s"),
    RECORD(IR_FUNCTION_BEGIN, "nxl"),
    RECORD(IR_FIRST_ARG_TYPE, "t"),
    RECORD(IR_ARG_SIZE, "l"),
    RECORD(IR_FRAME_SIZE, "i"),
    RECORD(IR_FUNCTION_END, ""),
    RECORD(IR_EVAL, "e"),
    RECORD(IR_JUMP, "w"),
    RECORD(IR_LABEL, "wL"),
    RECORD(IR_CASE_LABEL, "wL"),
    RECORD(IR_JUMP_LT, "wee"),
    RECORD(IR_JUMP_GE, "wee"),
    RECORD(IR_JUMP_GT, "wee"),
    RECORD(IR_JUMP_LE, "wee"),
    RECORD(IR_JUMP_EQ, "wee"),
    RECORD(IR_JUMP_NE, "wee"),
    RECORD(IR_RETURN, ""),
    RECORD(IR_SWITCH_BYTE, "w"),
    RECORD(IR_SWITCH_WORD, "w"),
    RECORD(IR_SWITCH_LONG, "w"),
    RECORD(IR_POSITION, "wwww"),
    RECORD(IR_REGISTER_RESET, ""),
    RECORD(IR_IGNORED_D0, ""),
    RECORD(IR_IGNORED_D1, ""),
    RECORD(IR_CASE_TABLE, "bwwww"),
    RECORD(IR_CASE_RUN, "r"),
    RECORD(IR_CASE_LIST, "p"),
    RECORD(IR_CASE_END, ""),
}};
#undef RECORD

// Pairs the format's constant with the builder's word for it. tree() searches by the byte value,
// so the order of the rows does not matter.
struct OperatorName {
  Op op;
  std::string_view name;
};

constexpr std::array<OperatorName, 47> OPERATORS{{
    {Op::IR_OP_LEAF, "leaf"},         {Op::IR_OP_ADD, "add"},
    {Op::IR_OP_SUB, "sub"},           {Op::IR_OP_MUL, "mul"},
    {Op::IR_OP_DIV, "div"},           {Op::IR_OP_MOD, "mod"},
    {Op::IR_OP_SHL, "shl"},           {Op::IR_OP_SHR, "shr"},
    {Op::IR_OP_AND, "and"},           {Op::IR_OP_XOR, "xor"},
    {Op::IR_OP_OR, "or"},             {Op::IR_OP_LT, "lt"},
    {Op::IR_OP_GE, "ge"},             {Op::IR_OP_GT, "gt"},
    {Op::IR_OP_LE, "le"},             {Op::IR_OP_EQ, "eq"},
    {Op::IR_OP_NE, "ne"},             {Op::IR_OP_LOGAND, "logand"},
    {Op::IR_OP_LOGOR, "logor"},       {Op::IR_OP_ASSIGN, "assign"},
    {Op::IR_OP_ADD_ASSIGN, "add_assign"}, {Op::IR_OP_SUB_ASSIGN, "sub_assign"},
    {Op::IR_OP_MUL_ASSIGN, "mul_assign"}, {Op::IR_OP_DIV_ASSIGN, "div_assign"},
    {Op::IR_OP_MOD_ASSIGN, "mod_assign"}, {Op::IR_OP_SHL_ASSIGN, "shl_assign"},
    {Op::IR_OP_SHR_ASSIGN, "shr_assign"}, {Op::IR_OP_AND_ASSIGN, "and_assign"},
    {Op::IR_OP_XOR_ASSIGN, "xor_assign"}, {Op::IR_OP_OR_ASSIGN, "or_assign"},
    {Op::IR_OP_POSTINC, "postinc"},   {Op::IR_OP_POSTDEC, "postdec"},
    {Op::IR_OP_COMMA, "comma"},       {Op::IR_OP_COND, "cond"},
    {Op::IR_OP_NEG, "neg"},           {Op::IR_OP_COMPL, "compl"},
    {Op::IR_OP_NOT, "not"},           {Op::IR_OP_DEREF, "deref"},
    {Op::IR_OP_ADDR, "addr"},         {Op::IR_OP_CAST, "cast"},
    {Op::IR_OP_CALL, "call"},         {Op::IR_OP_CALL_NOARGS, "call_noargs"},
    {Op::IR_OP_ARG, "arg"},           {Op::IR_OP_ASM, "asm"},
    {Op::IR_OP_ASM_NOARGS, "asm_noargs"}, {Op::IR_OP_NEG_SELF, "neg_self"},
    {Op::IR_OP_COMPL_SELF, "compl_self"},
}};

// Indexed by type code, so the order is fixed. Code 0 is no type; its empty entry only keeps the
// others in place, and type() refuses it before the lookup.
constexpr std::array<std::string_view, 15> TYPE_NAMES{
    "",      "char",   "uchar",  "int", "bits16", "uint",  "long",   "bits32",
    "ulong", "float",  "double", "ptr", "fptr",   "bits8", "struct",
};

// Trees deeper than this are refused rather than risk the host's stack.
constexpr int TREE_DEPTH_LIMIT = 2000;

// For bytes that are present but do not fit the format; bytes that run out raise ir::ReadError
// instead. The message is complete, offset included, and is passed on as it is.
struct Malformed {
  std::string message;
};

// The digits do not count the "0x", and a larger value is not cut: 5 with four digits gives
// 0x0005.
std::string hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*x", digits, value);
  return buffer;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // A char may be signed. Without this step a byte such as 0x80 would be printed as \xffffff80.
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default:
        if (u >= 0x20 && u < 0x7F) {
          out += c;
        } else {
          char buffer[8];
          // Two digits each time, which is exactly what the builder takes, so a digit that follows
          // in the text is not drawn into the escape.
          std::snprintf(buffer, sizeof buffer, "\\x%02x", u);
          out += buffer;
        }
    }
  }
  return out + "\"";
}

// Refers to the caller's bytes and output string, which must both outlive it. Text is appended to
// the string; what it held before stays.
class Dumper {
 public:
  Dumper(std::span<const std::uint8_t> bytes, std::string& out, DumpOptions options)
      : in_(bytes), out_(out), options_(options) {}

  void run() {
    header();
    for (;;) {
      // Noted before the tag is read, so both the printed offset and the messages point to the
      // tag.
      record_start_ = in_.offset();
      int byte = in_.get();
      // The end of the bytes is accepted only here, between two records. IR_END is printed like
      // the others and does not stop the loop.
      if (byte < 0) return;
      record(static_cast<std::uint8_t>(byte));
    }
  }

  // These two tell dump_ir() where a read failed, since ir::ReadError is turned into a message
  // without using anything it carries.
  std::size_t record_start() const { return record_start_; }
  std::string_view record_name() const { return record_name_; }

 private:
  // The offset is where the reader stands now, just past what it has read. Where the place of the
  // bad byte itself is wanted, Malformed is thrown directly.
  [[noreturn]] void malformed(const std::string& what) {
    throw Malformed{what + " at offset " + std::to_string(in_.offset())};
  }

  void begin_line() {
    if (options_.offsets) out_ += std::to_string(record_start_) + " ";
  }

  void header() {
    record_start_ = 0;
    // Set before the first read, so that even an empty input is reported as a truncated header.
    record_name_ = "IR_HEADER";
    std::uint8_t magic = in_.u8();
    // Tested before anything else is read, so a short file of another kind is reported as such and
    // not as truncated.
    if (magic != ir::IR_FILE_MAGIC) throw Malformed{"not an intermediate-code file (first byte " + hex(magic, 2) + ")"};
    std::uint8_t target = in_.u8();
    std::uint8_t options = in_.u8();
    std::uint8_t version = in_.u8();
    if (version != ir::IR_VERSION_MARK) throw Malformed{"bad version mark " + hex(version, 2) + " at offset 3"};
    std::uint8_t config = in_.u8();
    begin_line();
    out_ += "IR_HEADER " + hex(target, 2) + " " + hex(options, 2) + " " + std::to_string(config);
    for (;;) {
      // An empty text is the end mark of the list and is not printed.
      std::string text = in_.counted_string();
      if (text.empty()) break;
      // The header goes to the output piece by piece, so when the bytes end within its texts the
      // line is left begun. Records are added as whole lines.
      out_ += " " + quote(text);
    }
    out_ += "\n";
  }

  void record(std::uint8_t tag) {
    auto it = std::find_if(RECORDS.begin(), RECORDS.end(), [&](const RecordLayout& r) { return ir::byte_of(r.tag) == tag; });
    if (it == RECORDS.end()) {
      record_name_ = {};
      // The dump can't skip an unknown record, because its length follows only from its layout.
      throw Malformed{"unknown tag " + hex(tag, 2) + " at offset " + std::to_string(record_start_)};
    }
    // Set before the fields are read, so a record that is cut short is named in the message. It
    // views a string literal and stays valid after the exception.
    record_name_ = it->name;
    std::string line(it->name);
    for (char f : it->fields) {
      line += ' ';
      field(f, it->tag, line);
    }
    begin_line();
    // Reached only when every field was read, so a faulty record leaves no partial line.
    out_ += line + "\n";
  }

  // The tag matters only for the letter z, whose range depends on the record.
  void field(char kind, Tag tag, std::string& line) {
    switch (kind) {
      case 'b': line += std::to_string(in_.u8()); break;
      case 'w': line += std::to_string(in_.u16()); break;
      case 'x': line += hex(in_.u16(), 4); break;
      case 'l': line += std::to_string(in_.u32()); break;
      case 'i': line += std::to_string(in_.i32()); break;
      case 'n': line += name_ref(in_.name_ref()); break;
      case 't': line += type(in_.type()); break;
      case 'e': line += tree(0); break;
      case 'd': line += double_text(in_.double_image()); break;
      case 's':
      case 'c': line += quote(in_.counted_string()); break;
      case 'a': {
        std::uint8_t n = in_.u8();
        // The format asks for at least one character here, as the builder does for the same
        // letter; the s and c texts may be empty.
        if (n == 0) malformed("bad length 0 in " + std::string(record_name_));
        line += quote(in_.chars(n));
        break;
      }
      case 'E': line += quote(in_.chars(in_.u16())); break;
      case 'z': {
        std::uint8_t size = in_.u8();
        // Integers may have 1 to 4 bytes, floating values 2, 4 or 8. The size does not change how
        // much is read next: the value after it has a fixed width.
        bool good = tag == Tag::IR_INT_ITEM ? size >= 1 && size <= 4 : size == 2 || size == 4 || size == 8;
        if (!good) malformed("bad size " + std::to_string(size) + " in " + std::string(record_name_));
        line += std::to_string(size);
        break;
      }
      case 'L': {
        std::uint16_t value = in_.u16();
        // One word holds the line and a mark, which are printed apart so that the builder can join
        // them again.
        line += std::to_string(value & ir::IR_LINE_MAX);
        if ((value & ir::IR_LINE_LOOP_MARK) != 0) line += " loop";
        break;
      }
      case 'r': {
        // The count is used but not printed, as the builder derives it from the labels.
        std::uint16_t n = in_.u16();
        line += std::to_string(in_.u32());
        for (unsigned i = 0; i < n; ++i) line += " " + std::to_string(in_.u16());
        break;
      }
      case 'p': {
        std::uint16_t n = in_.u16();
        for (unsigned i = 0; i < n; ++i) {
          if (i != 0) line += ' ';
          // Value and label are read in two statements because the operands of + may be evaluated
          // in either order, which could swap the reads.
          line += std::to_string(in_.u32());
          line += ":" + std::to_string(in_.u16());
        }
        break;
      }
      default: break;
    }
    // A list that came out empty leaves no trailing blank.
    if (!line.empty() && line.back() == ' ') line.pop_back();
  }

  static std::string name_ref(const ir::NameRef& ref) {
    // Without a name only the number is left; 0 is the null reference.
    if (!ref.named) return ref.number == 0 ? "-" : "@" + std::to_string(ref.number);
    // The short form is right only when both are 0, because the builder fills in 0 for each. With
    // number 3 and flags 0 the result is name"x"[f=0x00,n=3].
    if (ref.flags == 0 && ref.number == 0) return quote(ref.chars);
    std::uint8_t kind = ref.flags & ir::IR_NAME_KIND_MASK;
    const char* prefix = nullptr;
    // Bit 0x40 has no modifier word, so a name that has it falls back to the f= form, which shows
    // the flags in full.
    if ((ref.flags & ir::IR_NAME_SYMBOL) != 0 && (ref.flags & 0x40) == 0) {
      switch (kind) {
        case ir::IR_NAME_OBJECT: prefix = "obj"; break;
        case ir::IR_NAME_FUNCTION: prefix = "fn"; break;
        case ir::IR_NAME_FUNCTION_DOUBLE: prefix = "dfn"; break;
        case ir::IR_NAME_FUNCTION_STRUCT: prefix = "sfn"; break;
        default: break;
      }
    }
    std::vector<std::string> modifiers;
    if (prefix == nullptr) {
      // Here f= gives all the flags at once, so far, abs and bit are not listed as well.
      modifiers.push_back("f=" + hex(ref.flags, 2));
    } else {
      if ((ref.flags & ir::IR_NAME_FAR) != 0) modifiers.emplace_back("far");
      if ((ref.flags & ir::IR_NAME_ABSOLUTE) != 0) modifiers.emplace_back("abs");
      if ((ref.flags & ir::IR_NAME_BIT) != 0) modifiers.emplace_back("bit");
    }
    if (ref.number != 0) modifiers.push_back("n=" + std::to_string(ref.number));
    std::string text = (prefix != nullptr ? prefix : "name") + quote(ref.chars);
    if (!modifiers.empty()) {
      text += '[';
      for (std::size_t i = 0; i < modifiers.size(); ++i) text += (i != 0 ? "," : "") + modifiers[i];
      text += ']';
    }
    return text;
  }

  std::string type(const ir::TypeDescriptor& t) {
    // Also keeps the index into TYPE_NAMES in range. The message puts the type byte together again
    // from its decoded parts.
    if (t.code == 0 || t.code >= TYPE_NAMES.size() || t.reserved_bits != 0)
      malformed("bad type byte " + hex(static_cast<unsigned>(t.code | t.reserved_bits | (t.has_space ? 0x80 : 0)), 2));
    std::string text(TYPE_NAMES[t.code]);
    if (t.code == ir::byte_of(ir::TypeCode::IR_TYPE_POINTER)) text += "(" + hex(t.pointed_space, 4) + ")";
    if (ir::is_bitfield_code(t.code)) text += "(" + std::to_string(t.bit_offset) + "," + std::to_string(t.width) + ")";
    if (t.code == ir::byte_of(ir::TypeCode::IR_TYPE_STRUCT)) text += "(" + std::to_string(t.size) + ")";
    // The own space comes last, after the parentheses, because the builder looks for "@" there.
    if (t.has_space) text += "@" + hex(t.space, 4);
    return text;
  }

  static std::string double_text(const std::array<std::uint8_t, ir::IR_FLOAT_BYTES>& image) {
    double value = ir::double_from_bytes(image);
    // A plain "nan" would lose the sign and the payload, so the bits are written out.
    if (std::isnan(value)) return "bits(0x" + bits_hex(std::bit_cast<std::uint64_t>(value)) + ")";
    char buffer[40];
    // 17 significant digits are enough for strtod to give back the same double; 0.1 is printed as
    // 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
  }

  static std::string bits_hex(std::uint64_t bits) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
    return buffer;
  }

  static std::string leaf_class(std::uint8_t value) {
    switch (static_cast<ir::LeafClass>(value)) {
      case ir::LeafClass::IR_CLASS_MEMORY: return "memory";
      case ir::LeafClass::IR_CLASS_RESULT: return "result";
      case ir::LeafClass::IR_CLASS_SELECTOR: return "selector";
      case ir::LeafClass::IR_CLASS_LOCAL: return "local";
      case ir::LeafClass::IR_CLASS_PARAM: return "param";
    }
    // A class without a name is printed as a number, which the builder accepts in the same place.
    return std::to_string(value);
  }

  // Reads one node and, by recursion, its operands, in the order of the bytes: operator, type,
  // operands. The root has depth 0.
  std::string tree(int depth) {
    if (depth > TREE_DEPTH_LIMIT) malformed("expression nested too deeply");
    // Kept because the reader has already moved on when the operator turns out to be unknown.
    std::size_t start = in_.offset();
    std::uint8_t byte = in_.u8();
    auto it = std::find_if(OPERATORS.begin(), OPERATORS.end(), [&](const OperatorName& o) { return ir::byte_of(o.op) == byte; });
    if (it == OPERATORS.end())
      throw Malformed{"unknown operator " + hex(byte, 2) + " at offset " + std::to_string(start)};
    std::string text = "(" + std::string(it->name) + " " + type(in_.type());
    if (it->op == Op::IR_OP_LEAF) {
      // One read in each statement keeps name, offset, class and contents in the order of the
      // file.
      text += " " + name_ref(in_.name_ref());
      text += " " + std::to_string(in_.i32());
      text += " " + leaf_class(in_.u8());
      text += " " + std::to_string(in_.u8());
      return text + ")";
    }
    text += " " + tree(depth + 1);
    // The second of three operands. The last one is read below as the right operand, so this order
    // gives test, then, else.
    if (it->op == Op::IR_OP_COND) text += " " + tree(depth + 1);
    if (it->op == Op::IR_OP_ASM || it->op == Op::IR_OP_ASM_NOARGS) {
      std::uint8_t count = in_.u8();
      if (count == 0) malformed("bad length 0 of an _asm text");
      // The count includes the closing zero byte: a count of 4 means three characters, and 1 an
      // empty text. A count of 0 was refused above, so the subtraction can't wrap.
      std::string asm_text = in_.chars(count - 1u);
      if (in_.u8() != 0) malformed("no zero byte after an _asm text");
      text += " " + quote(asm_text);
    }
    // For call, arg and asm this is the argument part; the variants without arguments end before
    // it.
    if (ir::op_has_right(byte)) text += " " + tree(depth + 1);
    return text + ")";
  }

  ir::ByteReader in_;
  std::string& out_;
  DumpOptions options_;
  std::size_t record_start_ = 0;
  // Empty until header() sets it, and again after an unknown tag.
  std::string_view record_name_;
};

}  // namespace

DumpResult dump_ir(std::span<const std::uint8_t> bytes, std::string& out, DumpOptions options) {
  // Made outside the try block so that the handlers can still ask it which record was being read.
  Dumper dumper(bytes, out, options);
  try {
    dumper.run();
  } catch (const Malformed& m) {
    return {false, m.message};
  } catch (const ir::ReadError&) {
    // The offset given is the start of the record, not the place where the bytes ran out.
    std::string what = dumper.record_name().empty() ? std::string("record") : std::string(dumper.record_name());
    return {false, "truncated " + what + " at offset " + std::to_string(dumper.record_start())};
  }
  return {};
}

}  // namespace irtest
