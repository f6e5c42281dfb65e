// Encoding of one instruction: operands, the row search, and the emission
// of the prefix, opcode, operand fields and displacement, with branch
// relaxation (a relative branch out of reach widens into a jump, a long
// jump or call in reach shortens into a relative one).
#include "assembler/stm8/encoder.h"

#include <optional>

#include "assembler/assembler.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/stm8/instruction_set.h"
#include "assembler/stm8/operands.h"
#include "assembler/target.h"

namespace assembler {

namespace {

using namespace stm8;

constexpr std::uint8_t OPCODE_JRA = 0x20;
constexpr std::uint8_t OPCODE_CALLR = 0xAD;
constexpr std::uint8_t OPCODE_JP = 0xCC;
constexpr std::uint8_t OPCODE_CALL = 0xCD;
constexpr std::uint8_t OPCODE_JPF = 0xAC;
constexpr std::uint8_t OPCODE_EXGW = 0x51;

// The field an operand value takes in the instruction. An address or
// offset must fit 16 bits; an immediate word is cut to them.
enum class Field { None, Byte, Word, Immediate, Ext };

Field field_of(std::uint8_t value_mode) {
  switch (value_mode) {
    case mode::NONE:
    case mode::X_INDEX:
    case mode::Y_INDEX: return Field::None;
    case mode::WORD: return Field::Immediate;
    case mode::LONG:
    case mode::LONG_X:
    case mode::LONG_Y:
    case mode::LONG_PTR:
    case mode::LONG_PTR_X:
    case mode::LONG_PTR_Y: return Field::Word;
    case mode::EXT:
    case mode::EXT_X:
    case mode::EXT_Y: return Field::Ext;
    default: return Field::Byte;
  }
}

bool in_reach(std::int64_t displacement) { return displacement >= -128 && displacement <= 127; }

ExpressionValue absolute(std::int32_t value) { return ExpressionValue{value, nullptr, 0, value_kind::ABSOLUTE}; }

// One instruction being encoded: its operands as read and what the row
// search and the emission need of them.
class InstructionEncoder {
 public:
  InstructionEncoder(Assembler& assembler, std::uint16_t first_row)
      : a_(assembler), first_row_(first_row), head_(OPCODE_TABLE[first_row]) {}

  void encode() {
    note_start();
    if (head_.no_operands()) {
      if (head_.selector() != prefix::NONE) emit_byte(a_, 0x72);
      emit_byte(a_, head_.opcode);
      return;
    }
    if (!read_operands()) return;
    std::size_t index = find_row(first_row_, first_mode_, second_mode_);
    if (index == OPCODE_ROW_COUNT) {
      record_line_error(a_, AsmError::BadAddressingMode);
      return;
    }
    emit(OPCODE_TABLE[index]);
  }

 private:
  bool relaxing() const { return !a_.options.no_branch_optimization; }

  // Records where this instruction begins, and how far it has moved since
  // the previous pass.
  void note_start() {
    start_ = current_address(a_);
    TargetRunState* state = a_.target.run_state.get();
    if (state == nullptr) return;
    TargetRunState::Starts& starts = state->starts[a_.sections.current];
    std::size_t place = starts.current.size();
    if (place < starts.previous.size()) moved_ = static_cast<std::int64_t>(start_) - starts.previous[place];
    starts.current.push_back(start_);
  }

  // The value of a branch target to judge its reach by. A label further on
  // still has its value of the previous pass: when this instruction has
  // moved since, the label is taken to move with it, so that the distance
  // is the one of the previous pass's layout. A decision on such a guess
  // needs another pass to confirm it.
  std::int64_t reach_value(const ExpressionValue& target) {
    std::int64_t value = target.value;
    if (moved_ == 0 || target.symbol == nullptr || value <= start_) return value;
    request_another_pass(a_);
    return value + moved_;
  }

  bool bit_row() const { return (head_.second_mode() & ~mode::RELATIVE) == mode::BIT; }

  // Whether a displacement to the target is known now: a place in the
  // current section, or an absolute address when the section is absolute.
  // An external target, one in another section, and an absolute address
  // seen from a relocatable section are known only to the linker.
  bool in_current_section(const ExpressionValue& target) const {
    const SectionEntry& section = *a_.sections.current;
    if (!target.is_relocatable()) return section.has(section_attribute::ABS);
    return target.section != 0 && target.section == section.number;
  }

  // Reads the operands into modes and values; false when the instruction
  // cannot be encoded at all (its error is reported).
  bool read_operands() {
    first_ = parse_operand(a_);
    Token token = asm_next_token(a_);
    if (token.code == TokenCode::Comma)
      second_ = parse_operand(a_);
    else
      push_back_token(a_, token);
    first_mode_ = first_.mode;
    second_mode_ = second_.mode;
    address_ = first_.value;

    bool bit_from_symbol = false;
    if (bit_row()) bit_from_symbol = read_bit();
    // With a register first, the value is the second operand's.
    value_ = first_mode_ < mode::SHORT ? second_.value : address_;

    if (!head_.relative()) return true;
    if (bit_row()) {
      if (bit_from_symbol) {
        // btjt flag,target: the bit symbol names address and bit.
        if (second_.mode != mode::SHORT && second_.mode != mode::LONG) {
          record_line_error(a_, AsmError::BadAddressingMode);
          return false;
        }
        target_ = second_.value;
      } else {
        asm_expect_token(a_, TokenCode::Comma);
        target_ = parse_expression(a_);
      }
    } else {
      if (first_mode_ != mode::SHORT && first_mode_ != mode::LONG) {
        record_line_error(a_, AsmError::BadAddressingMode);
        return false;
      }
      target_ = first_.value;
      first_mode_ = mode::NONE;
    }
    second_mode_ |= mode::RELATIVE;
    if (target_.is_relocatable() && target_.section != 0 && target_.section != a_.sections.current->number)
      record_line_error(a_, AsmError::BadRelocatable);
    return true;
  }

  // The bit of a bit instruction: from a symbol with the bit attribute
  // (the linker completes the opcode), from a bit symbol (address * 8 +
  // bit), or from an explicit "#n". True when a symbol gave it, so that a
  // second operand is no bit number.
  bool read_bit() {
    SymbolEntry* symbol = first_.value.symbol;
    bool from_symbol = true;
    if (first_.value.is_relocatable() && symbol != nullptr && (symbol->object_flags & object_flag::BIT) != 0) {
      bit_relocatable_ = true;
    } else if (symbol != nullptr && symbol->has(symbol_flag::BIT)) {
      auto packed = static_cast<std::uint32_t>(first_.value.value);
      bit_ = static_cast<int>(packed & 7);
      address_.value = static_cast<std::int32_t>(packed >> 3);
      first_mode_ = mode::LONG;
      // A bit of an external byte: the address is that symbol's.
      if (symbol->has(symbol_flag::STANDS_FOR)) {
        SymbolEntry& target = final_target(*symbol);
        address_.symbol = &target;
        address_.section = target.section;
      }
    } else {
      from_symbol = false;
      if (second_.mode != mode::BYTE || second_.value.is_relocatable())
        record_line_error(a_, AsmError::BadAddressingMode);
      else if (second_.value.value < 0 || second_.value.value > 7)
        record_line_error(a_, AsmError::ValueTooLarge);
      bit_ = second_.value.value;
    }
    // bset flag,#3 with a bit symbol: the bit is given twice.
    if (from_symbol && !head_.relative() && second_.mode != mode::NONE)
      record_line_error(a_, AsmError::BadAddressingMode);
    second_mode_ = mode::BIT;
    return from_symbol;
  }

  void emit_prefix(std::uint8_t selector) {
    switch (selector) {
      case prefix::P72: emit_byte(a_, 0x72); break;
      case prefix::P90: emit_byte(a_, 0x90); break;
      case prefix::SWAP_XY:
        emit_byte(a_, OPCODE_EXGW);
        emit_byte(a_, 0x72);
        break;
      case prefix::P91: emit_byte(a_, 0x91); break;
      case prefix::P92: emit_byte(a_, 0x92); break;
      default: break;
    }
  }

  void emit(const OpcodeRow& row) {
    emit_prefix(row.selector());
    if (row.first_mode() <= mode::YL && row.second_mode() <= mode::YL) {
      emit_byte(a_, row.opcode);
      return;
    }
    std::int32_t pc = current_address(a_);
    if (row.relative()) {
      if (bit_row())
        emit_bit_branch(row, pc);
      else
        emit_relative_branch(row, pc);
      return;
    }

    std::uint8_t value_mode = row.first_mode() >= mode::SHORT ? row.first_mode() : row.second_mode();
    std::uint8_t mnemonic = row.mnemonic;
    bool jump_or_call = mnemonic == mnemonic::JP || mnemonic == mnemonic::CALL;
    bool long_jump = (jump_or_call && row.first_mode() == mode::LONG) ||
                     (mnemonic == mnemonic::JPF && row.first_mode() == mode::EXT);
    if (long_jump && relaxing() && in_current_section(value_) &&
        in_reach(reach_value(value_) - (static_cast<std::int64_t>(pc) + 2))) {
      emit_byte(a_, mnemonic == mnemonic::CALL ? OPCODE_CALLR : OPCODE_JRA);
      emit_displacement(value_);
      return;
    }
    if (bit_row()) {
      emit_bit_head(row.opcode);
      return;
    }
    // A plain jump of the kind a widened branch would make can serve a
    // later conditional branch to the same target.
    bool reusable_jump = (mnemonic == mnemonic::JP && row.first_mode() == mode::LONG && !a_.target.scross) ||
                         (mnemonic == mnemonic::JPF && row.first_mode() == mode::EXT && a_.target.scross);
    if (reusable_jump) remember(value_, pc);

    emit_byte(a_, row.opcode);
    if (mnemonic == mnemonic::MOV)
      emit_field(second_.value, row.second_mode() == mode::LONG ? Field::Word : Field::Byte);
    Field field = field_of(value_mode);
    if (field != Field::None) {
      if (jump_or_call && !mode::is_indirect(value_mode)) emit_marker(value_);
      emit_field(value_, field);
    }
    if (row.selector() == prefix::SWAP_XY) emit_byte(a_, OPCODE_EXGW);
  }

  // A relative branch (and callr): widened into a jump or call when its
  // target is out of reach or known only to the linker.
  void emit_relative_branch(const OpcodeRow& row, std::int32_t pc) {
    bool unknown = !in_current_section(target_);
    if (!relaxing() || row.mnemonic == mnemonic::JRF ||
        (!unknown && in_reach(reach_value(target_) - (static_cast<std::int64_t>(pc) + 2)))) {
      emit_byte(a_, row.opcode);
      emit_displacement(target_);
      return;
    }
    if (row.mnemonic == mnemonic::JRA || row.mnemonic == mnemonic::JRT) {
      remember(target_, pc);
      emit_far_jump(target_);
      return;
    }
    if (row.mnemonic == mnemonic::CALLR) {
      emit_byte(a_, OPCODE_CALL);
      emit_marker(target_);
      emit_field(target_, Field::Word);
      return;
    }
    // A conditional branch: to an earlier jump to the same target when one
    // is in reach, else the opposite condition over a jump.
    if (!unknown) {
      if (std::optional<std::int32_t> jump = remembered(target_);
          jump && in_reach(static_cast<std::int64_t>(*jump) - (static_cast<std::int64_t>(pc) + 2))) {
        emit_byte(a_, row.opcode);
        emit_displacement_to(*jump);
        return;
      }
    }
    emit_byte(a_, row.opcode ^ 1);
    emit_opposite_and_jump();
  }

  // btjt and btjf: like a conditional branch, with the bit instruction in
  // place of the branch.
  void emit_bit_branch(const OpcodeRow& row, std::int32_t pc) {
    std::int64_t end = static_cast<std::int64_t>(pc) + (row.selector() != prefix::NONE ? 4 : 3);
    bool unknown = !in_current_section(target_);
    if (!relaxing() || (!unknown && in_reach(reach_value(target_) - end))) {
      emit_bit_head(row.opcode);
      emit_displacement(target_);
      return;
    }
    if (!unknown) {
      if (std::optional<std::int32_t> jump = remembered(target_); jump && in_reach(*jump - end)) {
        emit_bit_head(row.opcode);
        emit_displacement_to(*jump);
        return;
      }
    }
    emit_bit_head(static_cast<std::uint8_t>(row.opcode ^ 1));
    emit_opposite_and_jump();
  }

  // After the opposite branch's opcode: the displacement over the jump,
  // then the jump to the target, remembered for later branches.
  void emit_opposite_and_jump() {
    emit_byte(a_, a_.target.scross ? 4 : 3);
    remember(target_, current_address(a_));
    emit_far_jump(target_);
  }

  // The jump a widened branch becomes: JPF with a 24-bit address when
  // scross is on, else JP.
  void emit_far_jump(const ExpressionValue& target) {
    if (a_.target.scross) {
      emit_byte(a_, OPCODE_JPF);
      emit_field(target, Field::Ext);
    } else {
      emit_byte(a_, OPCODE_JP);
      emit_marker(target);
      emit_field(target, Field::Word);
    }
  }

  // The opcode of a bit instruction and its address: the linker completes
  // a relocatable bit, else the bit number goes into the opcode.
  void emit_bit_head(std::uint8_t opcode) {
    if (bit_relocatable_) {
      emit_relocation(a_, relocation_type::BIT_INSTRUCTION, address_);
      emit_byte(a_, opcode);
      emit_byte(a_, static_cast<std::uint8_t>(address_.value >> 8));
      emit_byte(a_, static_cast<std::uint8_t>(address_.value));
      mark_relocated_field_end(a_);
      return;
    }
    emit_byte(a_, static_cast<std::uint8_t>(opcode + 2 * bit_));
    emit_field(address_, Field::Word);
  }

  // The target of a jump or call for the linker: an entry of no bytes at
  // the operand, for a relocatable operand with a symbol.
  void emit_marker(const ExpressionValue& target) {
    if (target.is_relocatable() && target.symbol != nullptr)
      emit_relocation(a_, relocation_type::MARKER, target);
  }

  void emit_field(const ExpressionValue& value, Field field) {
    switch (field) {
      case Field::None: return;
      case Field::Byte: emit_value16(a_, value, FieldWidth::Byte); return;
      case Field::Word:
        if (!value.is_relocatable() && (value.value > 0xFFFF || value.value < -0x8000))
          record_line_error(a_, AsmError::ValueTooLarge);
        emit_value16(a_, value, FieldWidth::Word);
        return;
      case Field::Immediate: emit_value16(a_, value, FieldWidth::Word); return;
      case Field::Ext:
        if (value.is_relocatable()) {
          ExpressionValue page = value;
          page.kind |= value_kind::PAGE;
          emit_value16(a_, page, FieldWidth::Byte);
          emit_value16(a_, value, FieldWidth::Word);
          return;
        }
        if (static_cast<std::uint32_t>(value.value) > 0xFFFFFF) record_line_error(a_, AsmError::ValueTooLarge);
        emit_byte(a_, static_cast<std::uint8_t>(value.value >> 16));
        emit_value16(a_, absolute(value.value & 0xFFFF), FieldWidth::Word);
        return;
    }
  }

  // The displacement byte to a branch target.
  void emit_displacement(const ExpressionValue& target) {
    if (!in_current_section(target)) record_line_error(a_, AsmError::BadRelocatable);
    emit_displacement_to(target.value);
  }

  // The displacement from the end of the displacement byte to an address.
  void emit_displacement_to(std::int32_t address) {
    std::int64_t displacement =
        static_cast<std::int64_t>(address) - (static_cast<std::int64_t>(current_address(a_)) + 1);
    if (!in_reach(displacement)) record_line_error(a_, AsmError::ValueTooLarge);
    emit_byte(a_, static_cast<std::uint8_t>(displacement));
  }

  // Branch-target memory: where a jump to a target lies in this pass.
  // Only targets in the current section are kept; a jump to a place known
  // only to the linker could otherwise serve a branch to a local target
  // that happens to have the same value.
  void remember(const ExpressionValue& target, std::int32_t jump) {
    if (relaxing() && in_current_section(target)) a_.sections.current->branch_targets[target.value] = jump;
  }

  std::optional<std::int32_t> remembered(const ExpressionValue& target) const {
    const auto& memory = a_.sections.current->branch_targets;
    auto found = memory.find(target.value);
    if (found == memory.end()) return std::nullopt;
    return found->second;
  }

  Assembler& a_;
  std::int32_t start_ = 0;   // where the instruction begins (location plus base)
  std::int64_t moved_ = 0;   // how far it has moved since the previous pass
  std::uint16_t first_row_;
  const OpcodeRow& head_;
  Operand first_;
  Operand second_;
  std::uint8_t first_mode_ = 0;
  std::uint8_t second_mode_ = 0;
  ExpressionValue address_;  // the first operand's value; a bit symbol's address
  ExpressionValue value_;    // the value operand
  ExpressionValue target_;   // a branch target
  bool bit_relocatable_ = false;
  int bit_ = 0;
};

// Code that still moves when the pass count reaches the limit never will.
void check_convergence(Assembler& assembler) {
  if (assembler.pass >= RELAXATION_PASS_LIMIT && assembler.another_pass && assembler.diagnostics.error_count() == 0)
    report_error_at(assembler, assembler.file_names.name(assembler.position.file), assembler.position.line,
                    "branch relaxation does not converge");
}

}  // namespace

void encode_instruction(Assembler& assembler, std::uint16_t first_row) {
  check_convergence(assembler);
  InstructionEncoder(assembler, first_row).encode();
}

}  // namespace assembler
