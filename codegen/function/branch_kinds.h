// The branch kinds of the flow graph: eleven conditions, each in a short form
// (a relative branch of 2 bytes) and a long form (3 bytes for the
// unconditional jump, 5 for a conditional branch, which may have to become
// the opposite short branch over a jump). The long codes from 0x87 to 0x8F
// are the intermediate code's jump tags, so a conditional jump record's tag
// is the long kind of its relation.
//
// A kind's size byte: the low three bits the size in bytes, bits 3 to 5 the
// condition flags the branch reads (BRANCH_READS_*), which the condition
// code uses to know what a compare must leave valid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace codegen {

inline constexpr std::uint8_t BRANCH_SIZE_MASK = 0x07;
inline constexpr std::uint8_t BRANCH_READS_Z = 0x08;
inline constexpr std::uint8_t BRANCH_READS_NV = 0x10;
inline constexpr std::uint8_t BRANCH_READS_C = 0x20;

inline constexpr std::uint8_t SHORT_BRANCH_SIZE = 2;
inline constexpr std::uint8_t LONG_JUMP_SIZE = 3;
inline constexpr std::uint8_t LONG_BRANCH_SIZE = 5;

// One condition: its mnemonic, the flags it reads, its short and long kinds
// and the position of the opposite condition (none for the jump).
struct BranchCondition {
  std::string_view mnemonic;
  std::uint8_t reads;
  std::uint8_t short_kind;
  std::uint8_t long_kind;
  std::int8_t opposite;
};

inline constexpr std::size_t BRANCH_CONDITIONS = 11;
inline constexpr std::int8_t NO_OPPOSITE = -1;

// mnemonic  flags read                      short  long  opposite position
inline constexpr std::array<BranchCondition, BRANCH_CONDITIONS> BRANCH_CONDITION_TABLE{{
    {"jra",   0,                               0x9E, 0x8B, NO_OPPOSITE},
    {"jrslt", BRANCH_READS_NV,                 0x98, 0x8D, 4},
    {"jrsle", BRANCH_READS_NV | BRANCH_READS_Z, 0x99, 0x8E, 3},
    {"jrsgt", BRANCH_READS_NV | BRANCH_READS_Z, 0x9A, 0x88, 2},
    {"jrsge", BRANCH_READS_NV,                 0x9B, 0x87, 1},
    {"jreq",  BRANCH_READS_Z,                  0x9C, 0x8A, 6},
    {"jrne",  BRANCH_READS_Z,                  0x9D, 0x8F, 5},
    {"jrult", BRANCH_READS_C,                  0xAC, 0xA8, 10},
    {"jrule", BRANCH_READS_C | BRANCH_READS_Z, 0xAD, 0xA9, 9},
    {"jrugt", BRANCH_READS_C | BRANCH_READS_Z, 0xAE, 0xAA, 8},
    {"jruge", BRANCH_READS_C,                  0xAF, 0xAB, 7},
}};

// A row of BRANCH_KIND_TABLE: the 22 kinds, the short forms first, then the
// long forms in the same order.
struct BranchKind {
  std::uint8_t kind;
  std::uint8_t size_byte;       // size in the low three bits, flags read above
  std::string_view mnemonic;
  std::uint8_t short_opposite;  // the opposite condition's kinds; 0 for the jump
  std::uint8_t long_opposite;
  std::uint8_t position;        // the condition's position, in both halves
  bool long_form;
};

inline constexpr std::size_t BRANCH_KINDS = 2 * BRANCH_CONDITIONS;

constexpr std::array<BranchKind, BRANCH_KINDS> make_branch_kind_table() {
  std::array<BranchKind, BRANCH_KINDS> table{};
  for (std::size_t half = 0; half < 2; ++half) {
    bool long_form = half == 1;
    for (std::size_t i = 0; i < BRANCH_CONDITIONS; ++i) {
      const BranchCondition& c = BRANCH_CONDITION_TABLE[i];
      std::uint8_t size = !long_form ? SHORT_BRANCH_SIZE : i == 0 ? LONG_JUMP_SIZE : LONG_BRANCH_SIZE;
      BranchKind& row = table[half * BRANCH_CONDITIONS + i];
      row.kind = long_form ? c.long_kind : c.short_kind;
      row.size_byte = static_cast<std::uint8_t>(size | c.reads);
      row.mnemonic = c.mnemonic;
      if (c.opposite != NO_OPPOSITE) {
        const BranchCondition& o = BRANCH_CONDITION_TABLE[static_cast<std::size_t>(c.opposite)];
        row.short_opposite = o.short_kind;
        row.long_opposite = o.long_kind;
      }
      row.position = static_cast<std::uint8_t>(i);
      row.long_form = long_form;
    }
  }
  return table;
}

inline constexpr std::array<BranchKind, BRANCH_KINDS> BRANCH_KIND_TABLE = make_branch_kind_table();

// Kinds of the other nodes of a block's list.
inline constexpr std::uint16_t NODE_RETURN = 0x92;
inline constexpr std::uint16_t NODE_CODE = 0xA0;           // a text fragment
inline constexpr std::uint16_t NODE_DELETED = 0xA1;
inline constexpr std::uint16_t NODE_PLACED_BLOCK = 0xA2;   // the target block's nodes follow
inline constexpr std::uint16_t NODE_TEXT_BRANCH = 0xA3;    // the instruction is in the fragment before
inline constexpr std::uint16_t NODE_SWITCH_LONG = 0xBD;    // a 4-byte switch through jltab

inline constexpr std::uint8_t KIND_JUMP_SHORT = 0x9E;
inline constexpr std::uint8_t KIND_JUMP_LONG = 0x8B;
inline constexpr std::uint8_t KIND_JREQ_LONG = 0x8A;

// The row of a kind, or nullptr when the kind is no branch kind.
constexpr const BranchKind* branch_kind(std::uint16_t kind) {
  for (const BranchKind& row : BRANCH_KIND_TABLE)
    if (row.kind == kind) return &row;
  return nullptr;
}
constexpr bool is_branch_kind(std::uint16_t kind) { return branch_kind(kind) != nullptr; }
constexpr bool is_unconditional_jump(std::uint16_t kind) {
  return kind == KIND_JUMP_SHORT || kind == KIND_JUMP_LONG;
}
constexpr bool is_conditional_branch(std::uint16_t kind) {
  return is_branch_kind(kind) && !is_unconditional_jump(kind);
}
constexpr bool is_long_branch(std::uint16_t kind) {
  const BranchKind* row = branch_kind(kind);
  return row != nullptr && row->long_form;
}
// The size in bytes of a kind's instruction as the table gives it.
constexpr std::uint8_t branch_size(std::uint16_t kind) {
  const BranchKind* row = branch_kind(kind);
  return row == nullptr ? 0 : static_cast<std::uint8_t>(row->size_byte & BRANCH_SIZE_MASK);
}
// The short kind of the same condition.
constexpr std::uint8_t short_branch_kind(std::uint16_t kind) {
  return BRANCH_KIND_TABLE[branch_kind(kind)->position].kind;
}
// The kind of the opposite condition, in the long or the short form.
constexpr std::uint8_t opposite_branch_kind(std::uint16_t kind, bool long_form) {
  const BranchKind* row = branch_kind(kind);
  return long_form ? row->long_opposite : row->short_opposite;
}

}  // namespace codegen
