/*
 * Turns the compact code templates of the selection rows into assembler text. Expander walks a
 * template one character at a time and collects mnemonic codes and operand text, which go into the
 * code buffer at the end or before a step that writes its own code. Operands are printed by
 * operand_text from the location stored in the node's left or right child; modifier letters ahead
 * of them choose the part, the byte offset and the index register. Expansion also updates the
 * function's code size, push depth and usage flags and may change the children's locations, so a
 * template must be expanded once, in output order.
 */
#include "codegen/selection/templates.h"

#include <cstdint>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/selection_hooks.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

constexpr char MNEMONIC_EXG = '\x08';
constexpr char MNEMONIC_LDF = '\x09';
constexpr char MNEMONIC_POP = '\x0A';
constexpr char MNEMONIC_LD = '\x0B';
constexpr char MNEMONIC_PUSH = '\x0C';
constexpr char MNEMONIC_CLR = '\x0D';
constexpr char MNEMONIC_CP = '\x0E';
// A numbered group needs consecutive codes, because numbered() adds the digit less one to the
// first: F3 gives 0x0F + 2 = 0x11. The four groups abut, so a longer one would run into the next.
constexpr char MNEMONIC_ADD = '\x0F';   // F1 to F4 from here
constexpr char MNEMONIC_SRA = '\x13';   // D1 to D5 from here
constexpr char MNEMONIC_AND = '\x18';   // N1 to N4 from here
constexpr char MNEMONIC_TNZ = '\x1C';   // Z1 to Z4 from here

bool in_x_family(std::uint8_t reg) { return reg == REG_X || reg == REG_X_EXT; }
bool in_y_family(std::uint8_t reg) { return reg == REG_Y || reg == REG_Y_EXT; }

// The lowest set bit of a value, modulo 8; 0 for no bit.
int lowest_bit(std::uint32_t value) {
  // The modulo turns the position into a bit number within its own byte: 0x0400 has bit 10 set and
  // gives 2.
  for (int bit = 0; bit < 32; ++bit)
    if ((value >> bit) & 1u) return bit % 8;
  return 0;
}

// One expansion of a template.
class Expander {
 public:
  Expander(Generator& g, TreeNode& node, RegisterSet free) : g_(g), node_(node), free_(free) {}

  bool run(std::string_view text);

 private:
  // The operand named by a letter: L the left, R the right, else none.
  TreeNode* operand_of(char letter) const {
    if (letter == 'L') return node_.left;
    if (letter == 'R') return node_.right;
    return nullptr;
  }
  // Reading past the end gives a null character, so a step on the last letter can look ahead
  // without a bounds check.
  char peek(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  void put(char c) { out_ += c; }
  void put(std::string_view s) { out_ += s; }
  void size(std::uint32_t n) { g_.function.code_size += n; }
  // Text written so far goes into the buffer (before a step that writes
  // its own code).
  void flush() {
    if (!out_.empty()) append_code_text(g_, out_);
    out_.clear();
  }
  // The label number is taken at the first T, so a template without one uses up none.
  std::uint16_t label() {
    if (label_ == 0) label_ = new_label(g_);
    return label_;
  }
  // The volatile mark belongs to one instruction: VL: follows the one that printed a volatile
  // memory operand, and the flag is cleared whether or not the mark was written.
  void end_instruction() {
    put(';');
    size(1);
    if (volatile_seen_ && g_.options.no_optimizer == 0) put("VL:;");
    volatile_seen_ = false;
  }
  void operand(const TreeNode* operand);
  // A numbered mnemonic letter (D1-D5, F1-F4, N1-N4, Z1-Z4): the digit
  // picks the code from first on.
  void numbered(std::size_t& i, char first, char last_digit) {
    char digit = peek(i + 1);
    // Without a valid digit nothing is written, and the character is left for the main loop to
    // treat as an ordinary one.
    if (digit < '1' || digit > last_digit) return;
    put(static_cast<char>(first + (digit - '1')));
    ++i;
  }
  bool pointer_step(std::size_t& i, bool x_free);
  void condition(std::size_t& i);

  Generator& g_;
  TreeNode& node_;
  RegisterSet free_;
  std::string_view text_;
  std::string out_;
  // Sum of the U (2) and V (1) steps since the last operand; it counts for the next operand only.
  int adjust_ = 0;
  // Unlike adjust_ and exchange_, the mode outlasts the operand and the instruction: it holds
  // until another mode letter changes it.
  OperandMode mode_ = OperandMode::word;
  bool exchange_ = false;
  std::uint16_t label_ = 0;        // T
  bool label_defined_ = false;
  bool label_referenced_ = false;
  std::uint16_t end_label_ = 0;    // $$
  bool volatile_seen_ = false;
  // Which text of a "?" construct is being expanded. One value is kept, so these constructs cannot
  // nest.
  enum class Branch : std::uint8_t { none, in_true, in_false } branch_ = Branch::none;
};

void Expander::operand(const TreeNode* operand) {
  if (operand != nullptr) {
    const Location& where = operand->result;
    // Only a memory operand counts: a register value or an address reads no object.
    if (where.indirection > 0 && (where.flags & SYM_VOLATILE) != 0) volatile_seen_ = true;
    put(operand_text(g_, where, adjust_, mode_, exchange_));
  }
  adjust_ = 0;
  exchange_ = false;
}

bool Expander::pointer_step(std::size_t& i, bool x_free) {
  char which = peek(i + 1);
  TreeNode* target = operand_of(which);
  if (which != '\0') ++i;
  if (target == nullptr) return true;
  // load_pointer writes its code directly, so the text collected so far must reach the buffer
  // first or the instructions would come out in the wrong order.
  flush();
  // The O step offers X even when the free set lacks it. Of the returned set only 0, the failure,
  // matters; free_ stays the same for later steps.
  if (load_pointer(g_, *target, x_free ? static_cast<RegisterSet>(free_ | SET_X) : free_) == 0) return false;
  // If the node's result names the same X register as the left operand after the load, its old
  // offset and stack mark no longer apply and are dropped.
  if (which == 'L' && in_x_family(target->result.reg) && node_.result.reg == target->result.reg) {
    node_.result.offset = 0;
    node_.result.flags = static_cast<std::uint16_t>(node_.result.flags & ~LOC_STACK_ADDRESS);
  }
  return true;
}

// "?" and a letter: the first text when the letter holds, else the second.
void Expander::condition(std::size_t& i) {
  // With "?1Kcmulx?Kcmuly?" and neither operand in X, the first mark skips to the middle one,
  // Kcmuly is expanded, and the last mark only resets the state. With an operand in X, Kcmulx is
  // expanded and the middle mark skips to the last. The index is left on a mark, since the main
  // loop steps past it.
  switch (branch_) {
    case Branch::none: {
      char letter = peek(i + 1);
      i += letter == '\0' ? 0 : 1;
      if (template_condition(g_, node_, letter, free_)) {
        branch_ = Branch::in_true;
        return;
      }
      // Skip the first text to the middle "?".
      std::size_t middle = text_.find('?', i + 1);
      i = middle == std::string_view::npos ? text_.size() : middle;
      branch_ = Branch::in_false;
      return;
    }
    case Branch::in_true: {
      // The middle "?": skip the second text to the closing "?".
      std::size_t end = text_.find('?', i + 1);
      i = end == std::string_view::npos ? text_.size() : end;
      branch_ = Branch::none;
      return;
    }
    case Branch::in_false: branch_ = Branch::none; return;
  }
}

bool Expander::run(std::string_view text) {
  text_ = text;
  // An empty template writes nothing, not even the closing separator that the others get.
  if (text.empty()) return true;
  char previous = '\0';
  for (std::size_t i = 0; i < text_.size(); previous = text_[i], ++i) {
    char c = text_[i];
    char next = peek(i + 1);
    switch (c) {
      case 'A':
        if (next == 'l' || next == 'r') {
          put(next == 'l' ? " rlwa " : " rrwa ");
          ++i;
        } else {
          put(MNEMONIC_EXG);
        }
        break;
      case 'B':
        // B and W complete the mnemonic as well as choosing the operand part: MW writes the ld
        // code and "w ". Doubled, as BB or WW, they change only the mode.
        mode_ = OperandMode::byte;
        if (next == 'B') ++i;
        else put(' ');
        break;
      case 'C': put(MNEMONIC_LDF); break;
      case 'D':
        if (next == 'V' || next == 'W') {
          put(next == 'V' ? " div " : " divw ");
          g_.function.gen_flags |= GEN_DIVIDES;
          ++i;
        } else {
          numbered(i, MNEMONIC_SRA, '5');
        }
        break;
      case 'E':
        put(MNEMONIC_POP);
        g_.function.push_depth -= (next == 'w' || next == 'W') ? 2 : 1;
        break;
      case 'F': numbered(i, MNEMONIC_ADD, '4'); break;
      case 'G':
      case 'J':
        // The operand letter is not consumed, so GL lowers the left operand's indirection and then
        // prints it. The change stays in the node until a J step raises it again.
        if (TreeNode* target = operand_of(next)) {
          Location& where = target->result;
          if (c == 'G' && adjust_ == 2 && mode_ == OperandMode::high) {
            if (in_x_family(where.reg)) g_.function.gen_flags |= GEN_C_X_EXTENSION;
            if (in_y_family(where.reg)) g_.function.gen_flags |= GEN_C_Y_EXTENSION;
          }
          where.indirection = static_cast<std::int8_t>(where.indirection + (c == 'G' ? -1 : 1));
        }
        break;
      // Only an S directly before H selects the high byte of the upper word; with any letter
      // between them H means the plain high byte.
      case 'H': mode_ = previous == 'S' ? OperandMode::upper_high : OperandMode::high; break;
      case 'I': size(1); break;
      case 'K': {
        std::string_view rest = text_.substr(i);
        // The returned length includes the K, and the loop adds one itself. For "Kvmul" the length
        // is 5, so the index moves by 4 here and the loop then stands just behind the name.
        i += runtime_call_text(g_, out_, rest, false) - 1;
        size(1);
        break;
      }
      case 'L':
      case 'R': operand(operand_of(c)); break;
      case 'M': put(MNEMONIC_LD); break;
      case 'N': numbered(i, MNEMONIC_AND, '4'); break;
      case 'O':
      case '&':
        if (!pointer_step(i, c == 'O')) return false;
        break;
      case 'P':
        put(MNEMONIC_PUSH);
        // The depth changes before later operands are printed, since operand_text adds it to
        // stack-slot offsets.
        g_.function.push_depth += (next == 'w' || next == 'W') ? 2 : 1;
        break;
      case 'Q': put(MNEMONIC_CLR); break;
      case 'S': mode_ = OperandMode::upper_word; break;
      case 'T':
        if (next == ':') {
          put(label_text(label()));
          put(":;");
          label_defined_ = true;
          ++i;
          // "T::" also forgets the label once it is placed, so a later T in the same template gets
          // a new one.
          if (peek(i + 1) == ':') {
            ++i;
            label_ = 0;
            label_defined_ = false;
            label_referenced_ = false;
          }
        } else {
          put(label_text(label()));
          label_referenced_ = true;
          size(1);
        }
        break;
      case 'U': adjust_ += 2; break;
      case 'V': adjust_ += 1; break;
      case 'W':
        mode_ = OperandMode::word;
        if (next == 'W') ++i;
        else put("w ");
        break;
      case 'X': put(MNEMONIC_CP); break;
      case 'Y':
        if (TreeNode* target = operand_of(next)) {
          std::uint8_t reg = target->result.reg;
          put(extension_name(g_, reg));
          if (in_x_family(reg)) {
            g_.function.gen_flags |= GEN_C_X;
            g_.function.extension_use |= SET_X;
          } else if (in_y_family(reg)) {
            g_.function.gen_flags |= GEN_C_Y;
            g_.function.extension_use |= SET_Y;
          }
          ++i;
        }
        break;
      case 'Z': numbered(i, MNEMONIC_TNZ, '4'); break;
      case '!':
        g_.function.gen_flags |= GEN_C_X;
        g_.function.extension_use |= SET_X;
        break;
      case '"': {
        std::size_t end = text_.find('"', i + 1);
        if (end == std::string_view::npos) end = text_.size();
        // Quoted text is copied as it stands, so capital letters inside it are not taken for
        // template steps.
        put(text_.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      case '$':
        if (next == '$') {
          // This label is separate from T and is placed behind the whole text, so a jump to it
          // leaves the template.
          if (end_label_ == 0) end_label_ = new_label(g_);
          put(label_text(end_label_));
          size(1);
          ++i;
        } else {
          put(c);
        }
        break;
      case ';': end_instruction(); break;
      case '%': exchange_ = true; break;
      case '?': condition(i); break;
      case '{':
      case '}':
        if (TreeNode* target = operand_of(next)) {
          // The reference makes the complement of "{" permanent in the operand. For the mask 0xFB
          // it is 0xFFFFFF04, whose lowest set bit is 2, so "#2" is printed; "}" prints the lowest
          // set bit of the value unchanged.
          std::int32_t& value = target->result.offset;
          if (c == '{') value = ~value;
          put('#');
          put(static_cast<char>('0' + lowest_bit(static_cast<std::uint32_t>(value))));
          ++i;
        }
        break;
      // Writes nothing, but between two letters it keeps them from being read as a pair.
      case '`': break;
      default: put(c); break;
    }
  }
  // The last instruction is closed here, so a template needs no separator at its end.
  end_instruction();
  // A T that is used but not placed lands at the end. This lets " btjf ...,T; bset ..." jump over
  // its bset without naming the target.
  if (label_referenced_ && !label_defined_) {
    put(label_text(label_));
    put(":;");
  }
  if (end_label_ != 0) {
    put(label_text(end_label_));
    put(":;");
  }
  flush();
  return true;
}

}  // namespace

// False means that a pointer load failed. Text may have been written and operands changed by then,
// so the caller has to return to its saved state, as gen_xy_add_sub does.
bool expand_template(Generator& g, TreeNode& node, std::string_view code_template, RegisterSet free) {
  Expander expander(g, node, free);
  return expander.run(code_template);
}

bool template_condition(Generator& g, TreeNode& node, char letter, RegisterSet free) {
  // Both children must exist whatever the letter, even for one that looks only at the free set.
  const Location& l = node.left->result;
  Location& r = node.right->result;
  auto value = static_cast<std::uint32_t>(r.offset);
  switch (letter) {
    case '1': return r.reg == REG_X || l.reg == REG_X;
    case '2': return l.reg == REG_XA;
    case '3': return r.reg == REG_XA || r.reg == REG_A;
    // True when bits 8 to 15 are all ones, as in 0xFF0F: an and with that constant leaves the high
    // byte as it was.
    case '4': return ((value >> 8) & 0xFF) == 0xFF;
    case '5': return (free & SET_X) != 0;
    case '6': return l.reg != REG_X && (free & SET_X) != 0;
    case '7': return l.reg == REG_A;
    case '8': return (free & SET_A) != 0;
    case '9': {
      // Asks whether the constant matters to the low byte. An or needs a set bit there, the other
      // operators a clear one: or with 0x1200 and and with 0x12FF both answer false.
      bool plain = node.op == OP_OR || node.op == OP_OR_ASSIGN;
      return ((plain ? value : ~value) & 0xFF) != 0;
    }
    case 'A':
      return location_mode(g, *node.left, static_cast<std::uint16_t>(free | MODE_OPTION_NO_SHORT_STACK)) ==
             MODE_POINTER;
    case 'B': return l.reg == REG_X_EXT || r.reg == REG_X_EXT;
    case 'C':
      // More than a test: when it holds, the right operand is moved to the Y extension register
      // for the rest of the expansion.
      if (l.reg == REG_Y && r.reg == REG_X_EXT) {
        r.reg = REG_Y_EXT;
        return true;
      }
      return false;
    case 'D': return (free & SET_X) != 0 || l.reg == REG_X_EXT;
    case 'E': return l.reg == r.reg;
    case 'F': return r.indirection > 1;
    case 'G': return r.indirection == 0 || r.reg == REG_NONE;
    case 'H': return l.indirection == 1 && l.reg == REG_NONE;
    case 'I': return l.reg == REG_X;
    case 'J': return r.reg == REG_X || r.reg == REG_Y;
    case 'K': return l.reg == REG_C_LREG || (l.flags & LOC_TINY) != 0;
    case 'L': return (register_code_mask(l.reg) & register_code_mask(r.reg)) != 0;
    case 'M':
      if (g.options.inline_long != 0 && l.reg != REG_X && (free & SET_X) != 0) {
        // Answering true also gives up X: the function no longer counts it as intact.
        g.function.intact_registers = static_cast<RegisterSet>(g.function.intact_registers & ~SET_X);
        return true;
      }
      return false;
    case 'N': return type_code(r.type) == TYPE_CHAR;
    default: return false;
  }
}

// The location itself is not changed; the work is done on copies. Each call adds to the code size
// and reads the current push depth, so call it once per printed operand and at its place in the
// output.
std::string operand_text(Generator& g, const Location& operand, int adjust, OperandMode mode, bool exchange) {
  std::uint8_t reg = exchange ? exchanged_index_register(operand.reg) : operand.reg;
  int indirection = operand.indirection;
  std::string name = operand.name;
  std::int64_t value = operand.offset;
  bool stack_address = (operand.flags & LOC_STACK_ADDRESS) != 0;
  bool page_zero = (operand.flags & LOC_TINY) != 0;  // c_lreg, c_x and c_y lie there too

  // c_lreg is printed as the memory it is; the high byte of another register
  // value is its extension byte (for XA: the X half).
  if (indirection == 0 && reg == REG_C_LREG) {
    name = "c~lreg";
    indirection = 1;
    reg = REG_NONE;
    page_zero = true;
    g.run.pseudo_registers_used |= PSEUDO_C_LREG;
  } else if (mode == OperandMode::high && indirection == 0 && reg != REG_NONE && name.empty() && reg != REG_SP &&
             reg != REG_STACK_SLOT) {
    if (reg == REG_XA) {
      reg = REG_X;
    } else {
      name = std::string(extension_name(g, reg));
      indirection = 1;
      reg = REG_NONE;
      page_zero = true;
    }
  }

  // For memory, adjust moves the address. A plain constant has no address, so the block below
  // picks the part out of its value instead.
  if (indirection > 0) value += adjust;
  if (name.empty() && indirection == 0) {
    bool upper = mode == OperandMode::upper_word || mode == OperandMode::upper_high;
    bool high = mode == OperandMode::high || mode == OperandMode::upper_high;
    auto bits = static_cast<std::uint32_t>(value);
    // For 0x12345678, upper_high with adjust 0 to 3 gives 0x12, 0x34, 0x56 and 0x78; high gives
    // 0x56 and, with adjust 1, 0x78; word gives 0x5678.
    if (upper && adjust < 2) bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(bits) >> 16);
    if (high && adjust % 2 == 0) value = (bits >> 8) & 0xFF;
    else if (adjust % 2 == 1 || mode == OperandMode::byte) value = bits & 0xFF;
    else if (mode == OperandMode::word && !stack_address) value = bits & 0xFFFF;
    else value = static_cast<std::int32_t>(bits);
  }
  // Pushed bytes move a stack slot further from the stack pointer, and the 1 is there because the
  // pointer stands on the free byte below the last one pushed. Offset 3 with two bytes pushed
  // becomes 6.
  if (reg == REG_STACK_SLOT) value += g.function.push_depth + 1;
  else if (stack_address) value += operand.base + 1;

  bool immediate = indirection == 0 && reg == REG_NONE;
  bool stack = reg == REG_STACK_SLOT || stack_address;
  std::string text;
  int opened = 0;
  if (immediate) {
    text += '#';
    if (!name.empty() && (mode == OperandMode::high || adjust % 2 == 1)) {
      // A far address has three bytes, picked by adjust 0, 1 and 2. Any other has two, so only the
      // parity of adjust counts.
      if (type_code(operand.type) == TYPE_FAR_POINTER) text += adjust == 0 ? "page(" : adjust == 1 ? "high(" : "low(";
      else text += adjust % 2 == 1 ? "low(" : "high(";
      ++opened;
    } else if (stack_address && mode != OperandMode::word) {
      text += adjust != 0 ? "low(" : "high(";
      ++opened;
    }
  }
  if (indirection > 0 && reg != REG_NONE) {
    text += '(';
    ++opened;
  }
  if (indirection > 1) text += '[';
  if (!name.empty()) {
    text += name;
    if (value > 0) text += '+';
  } else if (stack) {
    text += "OFST";
    // A negative number brings its own sign: -3 prints as OFST-3.
    if (value >= 0) text += '+';
  }
  // A zero offset is left out when a name or register already identifies the operand. A bare
  // constant, a bare address and a stack operand still need the number.
  if (value != 0 || (name.empty() && reg == REG_NONE) || stack) {
    bool plain_address = indirection > 0 && name.empty() && reg == REG_NONE;
    text += plain_address ? std::to_string(static_cast<std::uint32_t>(value)) : std::to_string(value);
  }
  // A pointer held in memory is bracketed with its size: .e for a far pointer, none for one in
  // page zero, else .w, as in ([ptr.w],x).
  if (indirection > 1) {
    if ((operand.flags & LOC_FAR) != 0) text += ".e]";
    else if (page_zero) text += ']';
    else text += ".w]";
  }
  if (reg != REG_NONE) {
    // The comma needs something in front of it beyond the opening marks; with a zero offset the
    // result is (x).
    if (indirection > 0 && text.size() > static_cast<std::size_t>(opened) + (indirection > 1 ? 1 : 0)) text += ',';
    text += register_name(reg);
  }
  for (int n = 0; n < opened; ++n) text += ')';

  // Counts the operand's bytes by its printed form; the instruction's own byte is added by
  // end_instruction. #300 counts 2, #30 and (x) count 1, a bare register 0.
  std::uint32_t bytes = 2;
  if (opened > 0) bytes = 1;
  else if (name.empty() && value == 0) bytes = 0;
  else if (value >= 0 && value <= 255 && (name.empty() || page_zero)) bytes = 1;
  g.function.code_size += bytes;
  return text;
}

void print_operand(Generator& g, const Location& operand, int adjust, OperandMode mode) {
  append_code_text(g, operand_text(g, operand, adjust, mode));
}

// The text must start at the letter that introduces the call, which is skipped. The result is the
// distance from it to the next ";" or "?", or to the end.
std::size_t runtime_call_text(Generator& g, std::string& out, std::string_view text, bool far_form) {
  std::size_t end = text.find_first_of(";?", 1);
  if (end == std::string_view::npos) end = text.size();
  std::string_view name = text.substr(text.empty() ? 0 : 1, end == 0 ? 0 : end - 1);
  // The literals are split because a hex escape takes every hex digit that follows: unsplit, the d
  // or c would become part of the character code. The far library setting wins over far_form.
  if (g.options.far_library != 0) out += "\x07" "d~";
  else if (far_form) out += " callf c~";
  else out += "\x07" "c~";
  out += name;
  note_runtime_routine(g, name);
  // A routine with div after its first letter counts as a division, like the inline div steps,
  // unless that letter is f.
  if (name.size() >= 4 && name[0] != 'f' && name.substr(1, 3) == "div") g.function.gen_flags |= GEN_DIVIDES;
  g.function.code_size += g.options.far_library != 0 ? 3 : 2;
  return end;
}

std::size_t emit_runtime_call_text(Generator& g, std::string_view text, bool far_form) {
  std::string out;
  std::size_t end = runtime_call_text(g, out, text, far_form);
  append_code_text(g, out);
  return end;
}

std::string_view register_name(std::uint8_t code) {
  for (const GenRegister& r : GEN_REGISTER_TABLE)
    if (r.code == code) return r.name;
  return UNKNOWN_REGISTER_NAME;
}

// Asking for the name of an X or Y extension also records its use in the function and the run, so
// call this only when the name will be printed. Another register gives its ordinary name and
// records nothing.
std::string_view extension_name(Generator& g, std::uint8_t code) {
  if (code == REG_X || code == REG_X_EXT || code == REG_XA) {
    g.function.gen_flags |= GEN_C_X;
    g.run.pseudo_registers_used |= PSEUDO_C_X;
    return "c~x";
  }
  if (code == REG_Y || code == REG_Y_EXT) {
    g.function.gen_flags |= GEN_C_Y;
    g.run.pseudo_registers_used |= PSEUDO_C_Y;
    return "c~y";
  }
  return register_name(code);
}

// The set must equal a table entry's set exactly; a union of registers without an entry of its own
// gives the unknown name.
std::string_view register_set_name(RegisterSet set) {
  for (const GenRegister& r : GEN_REGISTER_TABLE)
    if (r.set == set) return r.name;
  return UNKNOWN_REGISTER_NAME;
}

}  // namespace codegen
