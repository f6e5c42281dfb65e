// The rules of co8 by identifier, and the order in which the driver tries
// them: on every label, and on the instructions of each rule list. A rule
// whose function is null is not written yet and is passed over.
#include "optimizer/line.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

namespace {

// The operand texts of a line, split at its first comma.
std::string_view first_operand(std::string_view text) { return text.substr(0, text.find(',')); }
std::string_view second_operand(std::string_view text) {
  std::size_t comma = text.find(',');
  return comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
}

bool is_register_letter(std::string_view operand, char letter) {
  return operand.size() == 1 && to_lower_ascii(operand[0]) == letter;
}

}  // namespace

bool late_on_every_line(const LineNode&) { return true; }

bool late_compare_immediate(const LineNode& line) { return (line.uses & MASK_IMMEDIATE) != 0; }

bool late_test_memory(const LineNode& line) { return line.row() == ROW_TNZ && (line.uses & MASK_MEMORY) != 0; }

bool late_shift_a(const LineNode& line) { return is_register_letter(line.text, 'a'); }

bool late_copy_memory(const LineNode& line) {
  return ((line.uses | line.defs) & MASK_MEMORY) != 0 && ((line.uses | line.defs) & MASK_A) == 0 &&
         std::string_view(line.text).substr(0, 4).find('[') == std::string_view::npos;
}

// I1 waits for the late phase only on the word loads and stores that it
// rewrites (X or Y from or to a plain address); tried on any other line it
// neither applies nor asks for the late phase.
bool late_pointer_word(const LineNode& line) {
  if (line.row() != ROW_LDW || (line.uses & MASK_IMMEDIATE) != 0 || ((line.uses | line.defs) & MASK_MEMORY) == 0)
    return false;
  std::string_view first = first_operand(line.text), second = second_operand(line.text);
  auto index = [](std::string_view r) { return is_register_letter(r, 'x') || is_register_letter(r, 'y'); };
  auto plain = [](std::string_view m) { return !m.empty() && m[0] != '[' && m[0] != '('; };
  return (index(first) && plain(second)) || (index(second) && plain(first));
}

// P3 splits a word push of a just-loaded constant or of A widened to a
// word only in the late phase, once the load rules have turned later loads
// of the register into steps from its value (which then keep it live).
bool late_push_loaded(const LineNode& line) {
  if (line.row() != ROW_PUSHW) return false;
  const LineNode* p = line.prev;
  while (p != nullptr && !p->is_instruction() && !p->is_label()) p = p->prev;
  if (p == nullptr || !p->is_instruction()) return false;
  return (p->row() == ROW_LDW && (p->uses & MASK_IMMEDIATE) != 0 && (p->uses & MASK_MEMORY) == 0) ||
         (p->row() == ROW_LD && is_register_letter(second_operand(p->text), 'a'));
}

namespace {

// clang-format off
// identifier  function  late lines
// Label rules.
constexpr Rule B6{"B6", rule_b6};
constexpr Rule F0{"F0", rule_f0, late_on_every_line};
constexpr Rule M2{"M2", rule_m2, late_on_every_line};
constexpr Rule M3{"M3", rule_m3, late_on_every_line};
constexpr Rule S5{"S5", rule_s5, late_on_every_line};
// Branch rules.
constexpr Rule A2{"A2", rule_a2};
constexpr Rule B1{"B1", rule_b1};
constexpr Rule B2{"B2", rule_b2};
constexpr Rule B5{"B5", rule_b5};
constexpr Rule J2{"J2", rule_j2};
constexpr Rule T7{"T7", rule_t7};
constexpr Rule Z0{"Z0", rule_z0};
// Load and store rules.
constexpr Rule C0{"C0", rule_c0};
constexpr Rule C4{"C4", rule_c4};
constexpr Rule I3{"I3", rule_i3};
constexpr Rule L0{"L0", rule_l0};
constexpr Rule L1{"L1", rule_l1};
constexpr Rule L3{"L3", rule_l3, late_copy_memory};
constexpr Rule L4{"L4", rule_l4};
constexpr Rule M5{"M5", rule_m5};
constexpr Rule M6{"M6", rule_m6};
constexpr Rule M7{"M7", rule_m7};
constexpr Rule P0{"P0", rule_p0};
constexpr Rule S2{"S2", rule_s2};
// Stack, transfer and pointer rules.
constexpr Rule E1{"E1", rule_e1};
constexpr Rule E2{"E2", rule_e2};
constexpr Rule E3{"E3", rule_e3};
constexpr Rule I0{"I0", rule_i0};
constexpr Rule I1{"I1", rule_i1, late_pointer_word};
constexpr Rule P1{"P1", rule_p1};
constexpr Rule P2{"P2", rule_p2};
constexpr Rule P3{"P3", rule_p3, late_push_loaded};
constexpr Rule P4{"P4", rule_p4};
constexpr Rule R1{"R1", rule_r1};
constexpr Rule R2{"R2", rule_r2};
constexpr Rule T3_COPY{"T3", rule_t3_copy};   // register copy turned into a load
constexpr Rule T3_PAIR{"T3", rule_t3_pair};   // reload through a copied pointer
constexpr Rule T4{"T4", rule_t4};
constexpr Rule T5{"T5", rule_t5};
// Arithmetic and bit rules.
constexpr Rule A0{"A0", rule_a0};
constexpr Rule A3{"A3", rule_a3};
constexpr Rule B0{"B0", rule_b0};
constexpr Rule B3{"B3", rule_b3};
constexpr Rule B4{"B4", rule_b4};
constexpr Rule B7{"B7", rule_b7};
constexpr Rule E0{"E0", rule_e0};
constexpr Rule I2{"I2", rule_i2};
constexpr Rule O0{"O0", rule_o0};
constexpr Rule R0{"R0", rule_r0};
constexpr Rule S0{"S0", rule_s0};
constexpr Rule S1{"S1", rule_s1, late_test_memory};
constexpr Rule S3{"S3", rule_s3, late_shift_a};
constexpr Rule S6{"S6", rule_s6};
constexpr Rule W0{"W0", rule_w0};
constexpr Rule W1{"W1", rule_w1};
// Compare and memory-operation rules.
constexpr Rule C1{"C1", rule_c1};
constexpr Rule C2{"C2", rule_c2};
constexpr Rule C3{"C3", rule_c3, late_compare_immediate};
constexpr Rule I4{"I4", rule_i4};
constexpr Rule M0{"M0", rule_m0};
constexpr Rule M1{"M1", rule_m1};
constexpr Rule M4{"M4", rule_m4};
constexpr Rule S4{"S4", rule_s4};
constexpr Rule T0{"T0", rule_t0};
constexpr Rule T1_MEMORY{"t1", rule_t1};   // the one identifier in lower case
constexpr Rule T6{"T6", rule_t6};
// clang-format on

// Tried on every label without LINE_KEEP, in this order.
constexpr const Rule* LABEL_RULES[] = {&B6, &F0, &M3, &M2, &S5};

// The rule lists of the opcode rows, each tried in its order.
constexpr const Rule* CARRY[] = {&T4};
constexpr const Rule* ADD[] = {&M1, &A3, &I4, &S6, &M4};
constexpr const Rule* AND_MASK[] = {&A0, &B0, &M1, &B4};
constexpr const Rule* BIT_COMPARE[] = {&B0, &I2};
constexpr const Rule* BIT_SET[] = {&B3, &B7};
constexpr const Rule* BIT_TEST[] = {&T7};
constexpr const Rule* CLEAR[] = {&C0, &M0, &P0, &C4, &W1};
constexpr const Rule* COMPARE[] = {&C1, &C2, &C3, &S4};
constexpr const Rule* UNARY[] = {&M0, &P0, &W1};
constexpr const Rule* STEP[] = {&M0, &P0, &A3, &I4, &I3, &W1};
constexpr const Rule* EXCHANGE[] = {&E1, &E2, &E3};
constexpr const Rule* JUMP[] = {&B2, &B1};
constexpr const Rule* BRANCH[] = {&B1, &Z0, &T7, &A2};
constexpr const Rule* LOAD[] = {&L1, &L0, &S2, &L3, &L4, &I1, &T3_COPY, &T3_PAIR, &T4, &T5, &M5, &P4, &M7};
constexpr const Rule* LOAD_FAR[] = {&L1};
constexpr const Rule* MOVE[] = {&M6};
constexpr const Rule* MULTIPLY[] = {&M4};
constexpr const Rule* OR_MASK[] = {&O0, &M1};
constexpr const Rule* POP[] = {&P1};
constexpr const Rule* PUSH[] = {&P2, &P3};
constexpr const Rule* RET[] = {&B2, &B1, &J2};
constexpr const Rule* ROTATE_WORD[] = {&R1, &R2, &M4};
constexpr const Rule* CLEAR_OVERFLOW[] = {&R0};
constexpr const Rule* INTERRUPT_TEST[] = {&B5};
constexpr const Rule* SHIFT_LEFT[] = {&S0, &M0, &P0, &M4, &W1};
constexpr const Rule* SHIFT_RIGHT[] = {&S3, &M0, &P0, &W1};
constexpr const Rule* SUBTRACT[] = {&A3, &I4};
constexpr const Rule* SWAP_WORD[] = {&W0};
constexpr const Rule* TEST[] = {&T1_MEMORY, &T0, &T6, &S1};
constexpr const Rule* EXCLUSIVE_OR[] = {&E0, &M1};

constexpr std::array<std::span<const Rule* const>, RULE_LIST_COUNT> rule_lists() {
  std::array<std::span<const Rule* const>, RULE_LIST_COUNT> lists{};
  auto set = [&](RuleList list, std::span<const Rule* const> rules) { lists[static_cast<std::size_t>(list)] = rules; };
  set(RuleList::carry, CARRY);
  set(RuleList::add, ADD);
  set(RuleList::and_mask, AND_MASK);
  set(RuleList::bit_compare, BIT_COMPARE);
  set(RuleList::bit_set, BIT_SET);
  set(RuleList::bit_test, BIT_TEST);
  set(RuleList::clear, CLEAR);
  set(RuleList::compare, COMPARE);
  set(RuleList::unary, UNARY);
  set(RuleList::step, STEP);
  set(RuleList::exchange, EXCHANGE);
  set(RuleList::jump, JUMP);
  set(RuleList::branch, BRANCH);
  set(RuleList::load, LOAD);
  set(RuleList::load_far, LOAD_FAR);
  set(RuleList::move, MOVE);
  set(RuleList::multiply, MULTIPLY);
  set(RuleList::or_mask, OR_MASK);
  set(RuleList::pop, POP);
  set(RuleList::push, PUSH);
  set(RuleList::ret, RET);
  set(RuleList::rotate_word, ROTATE_WORD);
  set(RuleList::clear_overflow, CLEAR_OVERFLOW);
  set(RuleList::interrupt_test, INTERRUPT_TEST);
  set(RuleList::shift_left, SHIFT_LEFT);
  set(RuleList::shift_right, SHIFT_RIGHT);
  set(RuleList::subtract, SUBTRACT);
  set(RuleList::swap_word, SWAP_WORD);
  set(RuleList::test, TEST);
  set(RuleList::exclusive_or, EXCLUSIVE_OR);
  return lists;
}

}  // namespace

const RuleSet STANDARD_RULES{LABEL_RULES, rule_lists(), &I0};

}  // namespace optimizer
