// Conditions and branches: comparisons and logical expressions become
// condition flags and branches.
//
// A statement's conditional jump becomes a text fragment that sets the
// flags and a branch node of the flow graph. A condition whose value is
// wanted (!, &&, ||, a relation, or ?:) becomes in-line code: a chain of
// jumps that decides between two moves into the result register, with
// local labels. Its forward jumps are written long and shortened at the end
// when their label lies within a short branch's reach by the size estimate.
//
// Relations are the long branch kinds (function/branch_kinds.h) of the
// signed conditions until a comparison is canonicalised: constants folded,
// a constant or simpler operand moved to the right, <= and > turned into <
// and >= against the constant plus one where that saves a flag, and the
// signed conditions replaced by unsigned ones for unsigned operands.
#pragma once

#include <cstdint>

#include "codegen/function/code_buffer.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Relations besides the branch kinds: always (the long jump's kind) and
// never (no branch).
inline constexpr std::uint8_t RELATION_ALWAYS = 0x8B;
inline constexpr std::uint8_t RELATION_NEVER = 0xA1;

// Kinds of a recorded local jump besides the conditions' positions.
inline constexpr std::uint16_t LOCAL_JUMP_UNCONDITIONAL = 0;
inline constexpr std::uint16_t LOCAL_JUMP_LABEL = 100;

// Where a compare's branch goes: a branch node aimed at a block of the flow
// graph (a statement's jump), or branch text aimed at a local label.
struct BranchTarget {
  bool slot = false;
  BlockId block = NO_BLOCK;
  std::uint16_t label = 0;
};

// The larger of the two operand types, with a char bit-field on the left
// kept against an unsigned char constant or a signed char.
unsigned comparison_result_type(const TreeNode& left, const TreeNode& right);

// A constant changed by canonicalise_comparison, given back by restore().
struct AdjustedConstant {
  TreeNode* node = nullptr;
  std::int32_t value = 0;
  TypeWord type = 0;
  void restore();
};

// Makes compare a compare node over left and right (perhaps swapped, a
// constant on the right perhaps changed: see AdjustedConstant) and returns
// the relation to branch on, RELATION_ALWAYS or RELATION_NEVER when the
// outcome is known.
std::uint8_t canonicalise_comparison(Generator& g, TreeNode& compare, TreeNode* left, TreeNode* right,
                                     std::uint8_t relation, AdjustedConstant& adjusted);

// Compares left with right and branches on relation. Returns false when the
// frame grew past the reach of short stack addressing meanwhile: the caller
// regenerates the statement for the larger frame.
bool gen_compare_branch(Generator& g, const BranchTarget& target, std::uint8_t relation, TreeNode* left,
                        TreeNode* right, RegisterSet free);

// In-line jumps that leave the tree's test for target when the tree is
// false (true). A target of 0 is allocated; here (when not 0) is defined
// after the test. Return the target, 0 after a frame overflow.
std::uint16_t gen_jump_if_false(Generator& g, TreeNode* tree, std::uint16_t target, std::uint16_t here,
                                RegisterSet free);
std::uint16_t gen_jump_if_true(Generator& g, TreeNode* tree, std::uint16_t here, std::uint16_t target,
                               RegisterSet free);

// The value of a condition (1 or 0 without value trees) or of a
// conditional expression, in A, X, X with c_x or c_lreg by the node's type.
// Needs every register free, so that conditions are evaluated before any
// other operand holds one; returns the free set without the result's
// register, 0 otherwise or on failure.
RegisterSet gen_condition_value(Generator& g, TreeNode& node, TreeNode* condition, TreeNode* then_tree,
                                TreeNode* else_tree, std::uint16_t want, RegisterSet free);

// Generates only what the tree does besides giving a value: calls,
// assignments, increments, volatile reads. False after a frame overflow.
bool gen_for_effect(Generator& g, TreeNode* tree, RegisterSet free);

// Records a local jump or label at the current write position and size.
void note_local_jump(Generator& g, std::uint16_t kind, std::uint16_t label);
// Shortens the recorded jumps whose label lies less than 128 bytes ahead.
void shorten_local_jumps(Generator& g);

}  // namespace codegen
