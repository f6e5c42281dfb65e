#include <cctype>

#include "optimizer/optimizer.h"

namespace optimizer {

namespace {

// A memory-indirect operand: "[" first, or third after a one-letter register.
bool memory_indirect(const LineNode& line) {
  std::string_view text = line.text;
  return text.starts_with('[') || (text.size() > 2 && text[2] == '[');
}

// How many rule applications a chunk may take, by its size: every rule makes
// the code smaller or better, so a chunk that needs more has rules that undo
// each other, and the driver stops changing it (the text stays correct).
std::size_t change_budget(const Chunk& chunk) {
  std::size_t lines = 0;
  for (const LineNode* line = chunk.head(); line != nullptr; line = line->next) ++lines;
  return 64 * lines + 1024;
}

}  // namespace

void Optimizer::parse_disable_option(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char letter = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(letter) || i + 1 >= text.size()) continue;
    char digit = text[i + 1];
    if (digit < '0' || digit > '7') continue;
    rule_disable_table[static_cast<std::size_t>(std::tolower(letter) - 'a')] |= static_cast<std::uint8_t>(1u << (digit - '0'));
    ++i;   // the digit is used up
  }
}

bool Optimizer::rule_disabled(std::string_view identifier) const {
  if (identifier.size() != 2 || !std::isalpha(static_cast<unsigned char>(identifier[0])) || identifier[1] < '0' ||
      identifier[1] > '7')
    return false;
  std::size_t letter = static_cast<std::size_t>(std::tolower(static_cast<unsigned char>(identifier[0])) - 'a');
  return (rule_disable_table[letter] >> (identifier[1] - '0')) & 1;
}

bool Optimizer::late_phase_or_request() {
  if (late_phase == LatePhase::on) return true;
  late_phase = LatePhase::requested;
  return false;
}

bool Optimizer::try_rule(const Rule& rule, RuleCall& call) {
  if (rule.function == nullptr || rule_disabled(rule.id)) return false;
  if (rule.late_lines != nullptr && late_phase != LatePhase::on && rule.late_lines(*call.line)) {
    late_phase = LatePhase::requested;
    return false;
  }
  // Every attempt starts with fresh marks: a mark left by an earlier walk
  // would make this one skip paths.
  reset_walk_state();
  rule_id = rule.id;
  call.cursor = call.line;
  bool changed = rule.function(*this, call);
  rule_id = {};
  if (changed && changes_left_ > 0) --changes_left_;
  return changed;
}

// Labels first merge with their neighbours; then each label without
// LINE_KEEP is given to the label rules in order. The first rule that
// changes something starts the phase again.
bool Optimizer::run_label_phase() {
  bool changed = false;
  while (changes_left_ > 0) {
    merge_adjacent_labels();
    bool applied = false;
    for (LineNode* label = chunk.first_label(); label != nullptr && !applied; label = label->chain_next) {
      if (label->keep()) continue;
      RuleCall call{label, label};
      for (const Rule* rule : rules->label_rules)
        if (try_rule(*rule, call)) {
          applied = true;
          break;
        }
      if (applied) break;
    }
    if (!applied) break;
    changed = true;
  }
  return changed;
}

// One pass over the instructions without LINE_KEEP: each is given to the
// rules of its row's list (after rule I0 for a memory-indirect operand in
// the late phase) until one changes something; the pass then goes on where
// that rule left the cursor.
bool Optimizer::run_instruction_phase() {
  bool changed = false;
  LineNode* line = chunk.head();
  while (line != nullptr && changes_left_ > 0) {
    if (!line->is_instruction() || line->keep()) {
      line = line->next;
      continue;
    }
    RuleCall call{line, line};
    bool applied = false;
    if (memory_indirect(*line)) {
      if (late_phase != LatePhase::on)
        late_phase = LatePhase::requested;
      else if (rules->indirect != nullptr)
        applied = try_rule(*rules->indirect, call);
    }
    if (!applied)
      for (const Rule* rule : rules->lists[static_cast<std::size_t>(line->opcode().rules)])
        if (try_rule(*rule, call)) {
          applied = true;
          break;
        }
    if (!applied) {
      line = line->next;
      continue;
    }
    changed = true;
    line = chunk.resume_point(call.cursor);
    // The first line of the chunk is not looked at again in this pass.
    if (line != nullptr && line == chunk.head()) line = line->next;
  }
  return changed;
}

// The rewriting of a chunk: label references and hints, then label and
// instruction phases until no rule applies, with the late phase switched on
// once when a late rule asked for it.
void Optimizer::optimize_chunk() {
  reset_walk_state();   // nothing of an earlier chunk's walks may remain
  build_label_references();
  apply_hints();
  late_phase = LatePhase::off;
  changes_left_ = change_budget(chunk);
  while (changes_left_ > 0) {
    run_label_phase();
    if (run_instruction_phase()) continue;
    if (late_phase != LatePhase::requested) break;
    late_phase = LatePhase::on;
  }
  reset_walk_state();
}

}  // namespace optimizer
