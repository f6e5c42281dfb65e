// Code factorization (-f): runs of instructions that occur, identical, at
// least twice in a function become a subroutine at the end of the chunk,
// and every occurrence becomes a call of it (or a jump, when the run leaves
// the function).
//
// Runs are built level by level: level 1 groups equal instructions, level
// b + 1 extends the runs of level b by the instruction after them where two
// or more runs agree on it. Positions are compared through `seq`, the
// running number of the instructions that take part; it does not change
// when lines move.

#include <algorithm>
#include <array>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"
#include "support/options.h"

namespace optimizer {

namespace {

// How the size of an instruction is estimated, by its mnemonic.
enum class SizeRule : std::uint8_t {
  one,            // 1 byte
  word_register,  // 2 with Y, else 1
  unary,          // register: as word_register; memory: form A, plain 2
  binary,         // immediate: 4 Y, 3 X, else 2; otherwise form B
  load,           // ld, ldw
  add_word,       // addw, subw
  bit_set,        // bres, bset
  bit_test,       // btst
  four,           // 4 bytes
  jump,           // call, jp: form A, plain 3
  call_far,       // callf
  call_relative,  // callr
  exchange,       // exg
  load_far,       // ldf
  move,           // mov
  pop,
  popw,
  push,
  pushw,
};

struct SizeRow {
  std::string_view mnemonic;
  SizeRule rule;
};

constexpr SizeRow SIZE_ROWS[] = {
    {"adc", SizeRule::binary},         {"add", SizeRule::binary},        {"addw", SizeRule::add_word},
    {"and", SizeRule::binary},         {"bccm", SizeRule::four},         {"bcp", SizeRule::binary},
    {"bcpl", SizeRule::four},          {"bres", SizeRule::bit_set},      {"bset", SizeRule::bit_set},
    {"btst", SizeRule::bit_test},      {"call", SizeRule::jump},         {"callf", SizeRule::call_far},
    {"callr", SizeRule::call_relative}, {"ccf", SizeRule::one},          {"clr", SizeRule::unary},
    {"clrw", SizeRule::word_register}, {"cp", SizeRule::binary},         {"cpl", SizeRule::unary},
    {"cplw", SizeRule::word_register}, {"cpw", SizeRule::binary},        {"dec", SizeRule::unary},
    {"decw", SizeRule::word_register}, {"div", SizeRule::word_register}, {"divw", SizeRule::word_register},
    {"exg", SizeRule::exchange},       {"exgw", SizeRule::one},          {"halt", SizeRule::one},
    {"inc", SizeRule::unary},          {"incw", SizeRule::word_register}, {"iret", SizeRule::one},
    {"jp", SizeRule::jump},            {"jpf", SizeRule::four},          {"ld", SizeRule::load},
    {"ldf", SizeRule::load_far},       {"ldw", SizeRule::load},          {"mov", SizeRule::move},
    {"mul", SizeRule::word_register},  {"neg", SizeRule::unary},         {"negw", SizeRule::word_register},
    {"nop", SizeRule::one},            {"or", SizeRule::binary},         {"pop", SizeRule::pop},
    {"popw", SizeRule::popw},          {"push", SizeRule::push},         {"pushw", SizeRule::pushw},
    {"rcf", SizeRule::one},            {"ret", SizeRule::one},           {"retf", SizeRule::one},
    {"rim", SizeRule::one},            {"rlc", SizeRule::unary},         {"rlcw", SizeRule::word_register},
    {"rlwa", SizeRule::word_register}, {"rrc", SizeRule::unary},         {"rrcw", SizeRule::word_register},
    {"rrwa", SizeRule::word_register}, {"rvf", SizeRule::one},           {"sbc", SizeRule::binary},
    {"scf", SizeRule::one},            {"sim", SizeRule::one},           {"sla", SizeRule::unary},
    {"slaw", SizeRule::word_register}, {"sll", SizeRule::unary},         {"sllw", SizeRule::word_register},
    {"sra", SizeRule::unary},          {"sraw", SizeRule::word_register}, {"srl", SizeRule::unary},
    {"srlw", SizeRule::word_register}, {"sub", SizeRule::binary},        {"subw", SizeRule::add_word},
    {"swap", SizeRule::unary},         {"swapw", SizeRule::word_register}, {"tnz", SizeRule::unary},
    {"tnzw", SizeRule::word_register}, {"trap", SizeRule::one},          {"wfe", SizeRule::one},
    {"wfi", SizeRule::one},            {"xor", SizeRule::binary},
};

// The size rule of each opcode row; rows the list does not name get the
// estimate of `unnamed_size`.
constexpr auto SIZE_RULE_BY_ROW = [] {
  std::array<std::pair<bool, SizeRule>, OPCODE_COUNT> table{};
  for (const SizeRow& row : SIZE_ROWS) table[static_cast<std::size_t>(find_opcode(row.mnemonic))] = {true, row.rule};
  return table;
}();

// Rows without a rule of their own: bkpt 1 byte, the macros sci and scm
// (scf, a relative branch, rcf) 4, a relative branch 2.
constexpr std::uint32_t unnamed_size(std::string_view mnemonic) {
  if (mnemonic == "bkpt") return 1;
  if (mnemonic == "sci" || mnemonic == "scm") return 4;
  return 2;
}

constexpr std::uint32_t X_BITS = MASK_XL | MASK_XH;
constexpr std::uint32_t Y_BITS = MASK_YL | MASK_YH;

bool is_call_row(std::uint16_t row) { return row == ROW_CALL || row == ROW_CALLF || row == opcode_index("callr"); }

// A relative transfer: its displacement may not reach once the line moves.
bool is_relative_transfer(std::uint16_t row) {
  return row == ROW_JRF || row == opcode_index("callr") || condition_code(row) > 2;
}

// The stack bytes of "addw sp,#n" and "subw sp,#n" (the text after its first
// four characters); false when the count is no plain number.
bool stack_adjustment(const LineNode& line, std::int32_t& bytes) {
  std::string_view count = std::string_view(line.text).substr(std::min<std::size_t>(4, line.text.size()));
  if (count.empty()) return false;
  return support::parse_number(count, bytes) == count.size();
}

bool is_stack_adjustment(const LineNode& line) {
  std::string_view mnemonic = line.mnemonic();
  return (mnemonic == "addw" || mnemonic == "subw") && (line.defs & MASK_SP);
}

// A run-time routine that jumps through a table after the call: "c_jctab",
// "d_jltab" and the like (the third character "j", "tab" from the fifth).
bool is_table_jump_routine(std::string_view text) {
  return (text.starts_with("c_") || text.starts_with("d_")) && text.size() >= 7 && text[2] == 'j' &&
         text.substr(4, 3) == "tab";
}

// The rows of one style: near (jp, call, ret) or far (jpf, callf, retf).
struct StyleRows {
  std::uint16_t jump, call, ret;
  const char *jump_text, *call_text, *ret_text;
};
constexpr StyleRows NEAR_STYLE{ROW_JP, ROW_CALL, ROW_RET, "jp ", "call ", "ret"};
constexpr StyleRows FAR_STYLE{ROW_JPF, ROW_CALLF, ROW_RETF, "jpf ", "callf ", "retf"};

// What is pushed on the stack at an instruction, as far as a walk along the
// chunk can tell: a list of entries, each shared by all the states that hold
// it, so that recording the state of every instruction costs one pointer.
struct StackEntry {
  std::uint32_t origin = 0;      // the push that made it (index into the pushes)
  std::int32_t bytes = 0;
  std::int32_t depth = 0;        // bytes of this entry and all below
  const StackEntry* below = nullptr;
  bool argument_below = false;   // this entry or one below is an argument of a call
};

class Factorizer {
 public:
  explicit Factorizer(Optimizer& o) : o_(o), records_(o.factor_records) {}
  ~Factorizer() { free_factor_records(); }
  Factorizer(const Factorizer&) = delete;
  Factorizer& operator=(const Factorizer&) = delete;

  void run();

 private:
  bool group_instructions();
  bool extend_sequences();
  void measure_sequences();
  void instruction_size(SequenceGroup* group);
  bool is_short_address(std::string_view text) const;
  bool extract_best_sequence();
  void finish_factorization(LineNode* old_last);
  void free_factor_records();

  SequenceLevel* alloc_sequence_level(SequenceLevel* next);
  SequenceGroup* append_group(SequenceLevel* level);
  SequenceOccurrence* alloc_sequence_occurrence(SequenceGroup* group, LineNode* first, LineNode* last);

  // The instruction that follows a run, when it takes part and no label or
  // other instruction stands between them.
  LineNode* after_run(const SequenceOccurrence& occurrence) const;
  // The stack bytes that the instruction of a level-1 group pushes (above
  // zero) or pops (below).
  static std::int32_t stack_delta(const SequenceGroup* unit);
  // The marks that an instruction adds to a run beginning at first_seq.
  std::uint16_t call_marks(const LineNode& line, std::uint32_t first_seq) const;
  // Whether a call in a run beginning at the instruction with this seq could
  // read stacked arguments pushed before the run.
  bool arguments_pending(std::uint32_t seq);
  void walk_stack();
  // Whether a run may become a subroutine reached by a call.
  bool callable(const SequenceGroup& group);
  LineNode* replacement_line(const SequenceOccurrence& occurrence, LineNode* label);

  Optimizer& o_;
  FactorRecords& records_;
  const StyleRows* style_ = &NEAR_STYLE;
  unsigned style_bits_ = 0;
  SequenceLevel* levels_ = nullptr;           // newest (longest) first
  std::vector<LineNode*> line_by_seq_;         // [0] unused
  std::vector<bool> continues_;                // seq s: the next non-text line is the instruction s + 1
  // Occurrences of levels 3 and up by the seq of their first instruction.
  std::vector<std::vector<SequenceOccurrence*>> starts_;
  std::uint32_t longest_ = 0;
  using Candidate = std::pair<std::int64_t, std::int64_t>;   // profit, minus rank
  std::priority_queue<Candidate> candidates_;
  std::vector<SequenceGroup*> by_rank_;
  // The stack walk, made when a run needs it.
  bool stack_walked_ = false;
  bool stack_unknown_ = false;
  std::deque<StackEntry> stack_entries_;
  std::vector<const StackEntry*> stack_at_;   // by seq
  std::vector<bool> push_is_argument_;
};

constexpr StackEntry UNKNOWN_STACK{};
constexpr std::uint16_t CALL_MARKS = OCCURRENCE_LINKED_CALL | OCCURRENCE_LINK_OUTSIDE | OCCURRENCE_UNLINKED_CALL;

SequenceLevel* Factorizer::alloc_sequence_level(SequenceLevel* next) {
  SequenceLevel* level = records_.levels.take();
  level->next = next;
  return level;
}

SequenceGroup* Factorizer::append_group(SequenceLevel* level) {
  SequenceGroup* group = records_.groups.take();
  if (level->last_group != nullptr)
    level->last_group->next = group;
  else
    level->groups = group;
  level->last_group = group;
  return group;
}

SequenceOccurrence* Factorizer::alloc_sequence_occurrence(SequenceGroup* group, LineNode* first, LineNode* last) {
  SequenceOccurrence* occurrence = records_.occurrences.take();
  occurrence->next = group->occurrences;
  occurrence->first = first;
  occurrence->last = last;
  occurrence->group = group;
  group->occurrences = occurrence;
  return occurrence;
}

void Factorizer::free_factor_records() {
  records_.levels.release_all();
  records_.groups.release_all();
  records_.occurrences.release_all();
}

// --- Level 1 -----------------------------------------------------------------

void Factorizer::run() {
  if (!group_instructions()) return;
  if (style_bits_ == 3) return;   // both ret and retf: the chunk stays as it is
  if (style_bits_ == 1)
    style_ = &NEAR_STYLE;
  else
    style_ = o_.scross_far ? &FAR_STYLE : &NEAR_STYLE;
  while (extend_sequences()) {
  }
  measure_sequences();
  LineNode* old_last = o_.chunk.tail();
  while (extract_best_sequence()) {
  }
  finish_factorization(old_last);
}

bool Factorizer::group_instructions() {
  levels_ = alloc_sequence_level(nullptr);
  levels_->length = 1;
  style_bits_ = 0;
  line_by_seq_.assign(1, nullptr);
  std::unordered_map<std::string, SequenceGroup*> by_text;
  std::string key;
  for (LineNode* line = o_.chunk.head(); line != nullptr; line = line->next) {
    line->group = nullptr;
    line->seq = 0;
    if (!line->is_instruction()) continue;
    const std::uint32_t uses = line->uses, defs = line->defs;
    if (defs & MASK_LABEL_BRANCH) continue;
    if ((uses & MASK_SP) && !(defs & MASK_SP)) continue;   // reads the stack pointer
    if ((defs & MASK_SP) && !(uses & MASK_SP) && !(defs & MASK_FLAGS)) continue;   // sets it outright
    if ((defs & MASK_END) && (line->text.starts_with("c_") || line->text.starts_with("d_"))) continue;
    if ((defs & MASK_END) && line->mnemonic().starts_with('r'))
      style_bits_ |= char_at(line->mnemonic(), 3) == 'f' ? 2 : 1;
    // Lines that must not change stay where they are; relative transfers
    // might no longer reach from elsewhere; a stack adjustment by a count
    // that is not a plain number could not be measured.
    std::int32_t bytes = 0;
    if (line->keep() || is_relative_transfer(line->row()) || (is_stack_adjustment(*line) && !stack_adjustment(*line, bytes)))
      continue;

    key.assign(1, static_cast<char>(line->row() & 0xff));
    key += static_cast<char>((line->row() >> 8) | (line->is_bare_call() ? 0x10 : 0));
    key += line->text;
    SequenceGroup*& group = by_text[key];
    if (group == nullptr) group = append_group(levels_);
    ++group->count;
    SequenceOccurrence* occurrence = alloc_sequence_occurrence(group, line, line);
    line->group = group;
    line->seq = static_cast<std::uint32_t>(line_by_seq_.size());
    line_by_seq_.push_back(line);
    occurrence->flags = call_marks(*line, line->seq);
  }
  // The totals of level 1, from which the longer runs add theirs up.
  for (SequenceGroup* unit = levels_->groups; unit != nullptr; unit = unit->next) {
    instruction_size(unit);
    unit->run_bytes = unit->size & SIZE_BYTES;
    unit->run_effect = stack_delta(unit);
    unit->lowest_effect = std::min(0, unit->run_effect);
  }
  continues_.assign(line_by_seq_.size(), false);
  for (std::uint32_t seq = 1; seq < line_by_seq_.size(); ++seq) {
    const LineNode* next = line_by_seq_[seq]->next;
    while (next != nullptr && next->is_text()) next = next->next;
    continues_[seq] = next != nullptr && next->seq == seq + 1;
  }
  return levels_->groups != nullptr;
}

std::uint16_t Factorizer::call_marks(const LineNode& line, std::uint32_t first_seq) const {
  if (!is_call_row(line.row())) return 0;
  if (line.link == nullptr) return OCCURRENCE_UNLINKED_CALL;
  const std::uint32_t at = line.link->seq;
  bool inside = line.link == &line || (at != 0 && at >= first_seq && at <= line.seq && o_.chunk.contains(line.link));
  return inside ? OCCURRENCE_LINKED_CALL : OCCURRENCE_LINKED_CALL | OCCURRENCE_LINK_OUTSIDE;
}

// --- Longer runs ---------------------------------------------------------------

LineNode* Factorizer::after_run(const SequenceOccurrence& occurrence) const {
  std::uint32_t seq = occurrence.last->seq;
  return continues_[seq] ? line_by_seq_[seq + 1] : nullptr;
}

bool Factorizer::extend_sequences() {
  SequenceLevel* newest = levels_;
  SequenceLevel* made = nullptr;
  std::vector<SequenceOccurrence*> list;
  std::vector<LineNode*> following;
  std::unordered_map<SequenceGroup*, std::vector<std::uint32_t>> buckets;
  std::vector<std::uint32_t> place;   // an occurrence's place in its bucket
  std::unordered_set<std::uint32_t> begins, ends;

  for (SequenceGroup* g = newest->groups; g != nullptr; g = g->next) {
    if (g->count < 2 || (g->occurrences->last->defs & MASK_END)) continue;
    list.clear();
    following.clear();
    buckets.clear();
    for (SequenceOccurrence* o = g->occurrences; o != nullptr; o = o->next) {
      list.push_back(o);
      following.push_back(after_run(*o));
    }
    // Only occurrences followed by the same instruction can grow together:
    // each bucket holds those, in list order.
    place.assign(list.size(), 0);
    for (std::uint32_t i = 0; i < list.size(); ++i)
      if (following[i] != nullptr) {
        auto& bucket = buckets[following[i]->group];
        place[i] = static_cast<std::uint32_t>(bucket.size());
        bucket.push_back(i);
      }
    // The next member of a bucket not yet taken, skipping taken ones.
    std::unordered_map<SequenceGroup*, std::vector<std::uint32_t>> skip;
    auto next_free = [&](std::vector<std::uint32_t>& jump, std::uint32_t k) {
      std::uint32_t root = k;
      while (root < jump.size() && jump[root] != root) root = jump[root];
      while (k < jump.size() && jump[k] != k) {
        std::uint32_t up = jump[k];
        jump[k] = root;
        k = up;
      }
      return root;
    };

    for (std::uint32_t i = 0; i < list.size(); ++i) {
      SequenceOccurrence* c = list[i];
      LineNode* e = following[i];
      if ((c->flags & OCCURRENCE_TAKEN) || e == nullptr) continue;
      auto& bucket = buckets[e->group];
      auto& jump = skip[e->group];
      if (jump.empty()) {
        jump.resize(bucket.size() + 1);
        for (std::uint32_t k = 0; k < jump.size(); ++k) jump[k] = k;
      }
      SequenceGroup* h = nullptr;
      begins.clear();
      ends.clear();
      for (std::uint32_t k = next_free(jump, place[i] + 1); k < bucket.size(); k = next_free(jump, k + 1)) {
        SequenceOccurrence* d = list[bucket[k]];
        LineNode* f = following[bucket[k]];
        if (d->first->seq == e->seq) continue;   // c grown would end where d begins
        if (c->flags & OCCURRENCE_TAKEN) {
          if (begins.contains(f->seq) || ends.contains(d->first->seq)) continue;
        } else if (f->seq == c->first->seq) {
          continue;
        }
        if (made == nullptr) {
          made = alloc_sequence_level(newest);
          made->length = newest->length + 1;
          levels_ = made;
        }
        if (!(c->flags & OCCURRENCE_TAKEN)) {
          h = append_group(made);
          h->run_bytes = g->run_bytes + e->group->run_bytes;
          h->run_effect = g->run_effect + e->group->run_effect;
          h->lowest_effect = std::min(g->lowest_effect, h->run_effect);
          h->count = 1;
          SequenceOccurrence* grown = alloc_sequence_occurrence(h, c->first, e);
          grown->flags = static_cast<std::uint16_t>((c->flags & CALL_MARKS) | call_marks(*e, c->first->seq));
          c->flags |= OCCURRENCE_TAKEN;
          jump[place[i]] = place[i] + 1;
          begins.insert(c->first->seq);
          ends.insert(e->seq);
        }
        SequenceOccurrence* grown = alloc_sequence_occurrence(h, d->first, f);
        grown->flags = static_cast<std::uint16_t>((d->flags & CALL_MARKS) | call_marks(*f, d->first->seq));
        ++h->count;
        d->flags |= OCCURRENCE_TAKEN;
        jump[k] = k + 1;
        begins.insert(d->first->seq);
        ends.insert(f->seq);
      }
    }
  }
  return made != nullptr;
}

std::int32_t Factorizer::stack_delta(const SequenceGroup* unit) {
  if (unit->size & SIZE_PUSH) return unit->stack_effect;
  if (unit->size & SIZE_POP) return -unit->stack_effect;
  return 0;
}

// --- Sizes -----------------------------------------------------------------

bool Factorizer::is_short_address(std::string_view text) const {
  if (!text.empty() && is_digit(text[0])) {
    std::int32_t value = 0;
    support::parse_number(text, value, 10);
    return static_cast<std::uint32_t>(value) < 256;
  }
  std::size_t end = 0;
  while (end < text.size() && std::string_view("+-,].[()#").find(text[end]) == std::string_view::npos) ++end;
  char after = char_at(text, end);
  if (!(after == '\0' || after == '+' || after == '-' || after == ',')) return false;
  return o_.page_zero_names.contains(std::string(text.substr(0, end)));
}

void Factorizer::instruction_size(SequenceGroup* group) {
  const LineNode& line = *group->occurrences->first;
  const std::string_view text = line.text;
  const std::uint32_t uses = line.uses, defs = line.defs;
  const bool uses_y = (uses & Y_BITS) != 0, uses_x = (uses & X_BITS) != 0;
  const bool defs_y = (defs & Y_BITS) != 0, defs_x = (defs & X_BITS) != 0;
  auto short_from = [&](std::size_t at) { return is_short_address(text.substr(std::min(at, text.size()))); };
  // The operand at the start of the text; `plain` is the size of a plain address.
  auto form_a = [&](std::uint32_t plain) -> std::uint32_t {
    if (text.starts_with("([")) return short_from(2) ? 3 : 4;
    if (text.starts_with('[')) return short_from(1) ? 3 : 4;
    if (text.starts_with('(')) return (char_at(text, 2) == ')' ? 1 : short_from(1) ? 2 : 3) + (uses_y ? 1 : 0);
    return plain;
  };
  // The second operand after a register, from the text's third character.
  auto form_b = [&]() -> std::uint32_t {
    std::string_view second = text.substr(std::min<std::size_t>(2, text.size()));
    if (second.starts_with("([")) return short_from(4) ? 3 : 4;
    if (second.starts_with('[')) return short_from(3) ? 3 : 4;
    if (second.starts_with('('))
      return (char_at(text, 4) == ')' ? 1 : short_from(3) ? 2 : 3) + ((uses_y || (uses & MASK_SP)) ? 1 : 0);
    return (short_from(2) ? 2 : 3) + (defs_y ? 1 : 0);
  };

  std::uint32_t size = 2, kind = 0;
  std::int32_t stack = 0;
  const auto [named, rule] = SIZE_RULE_BY_ROW[line.row()];
  if (!named) {
    size = unnamed_size(line.mnemonic());
  } else {
    switch (rule) {
      case SizeRule::one: size = 1; break;
      case SizeRule::word_register: size = uses_y ? 2 : 1; break;
      case SizeRule::unary: size = (uses & MASK_MEMORY) ? form_a(2) : uses_y ? 2 : 1; break;
      case SizeRule::binary:
        size = (uses & MASK_IMMEDIATE) ? (uses_y ? 4 : uses_x ? 3 : 2) : form_b();
        break;
      case SizeRule::load:
        if (uses & MASK_IMMEDIATE)
          size = defs_y ? 4 : defs_x ? 3 : 2;
        else if (!((uses | defs) & MASK_MEMORY))
          size = (uses_y || defs_y) ? 2 : 1;
        else if (uses & MASK_MEMORY)
          size = (uses & MASK_SP) ? 2 : form_b();
        else
          size = form_a((short_from(0) ? 2 : 3) + (uses_y ? 1 : 0));
        break;
      case SizeRule::add_word:
        size = !(uses & MASK_SP) ? 4 : (uses & MASK_IMMEDIATE) ? 2 : 3;
        if (defs & MASK_SP) {
          stack_adjustment(line, stack);
          kind = line.mnemonic() == "addw" ? SIZE_POP : SIZE_PUSH;
        }
        break;
      case SizeRule::bit_set: size = text.starts_with('[') ? 3 : short_from(0) ? 2 : 4; break;
      case SizeRule::bit_test: size = text.starts_with('[') ? 4 : short_from(0) ? 3 : 5; break;
      case SizeRule::four: size = 4; break;
      case SizeRule::jump:
        size = form_a(3);
        if (line.row() == ROW_CALL) kind = SIZE_CALL;
        break;
      case SizeRule::call_far: size = 4; kind = SIZE_CALL; break;
      case SizeRule::call_relative: size = text.starts_with('[') ? 3 : 2; kind = SIZE_CALL; break;
      case SizeRule::exchange: size = (uses & MASK_MEMORY) ? 3 : 1; break;
      case SizeRule::load_far:
        size = (char_at(text, 1) == '[' || char_at(text, 3) == ']') ? 4 : uses_y ? 5 : 4;
        break;
      case SizeRule::move:
        size = (uses & MASK_IMMEDIATE) ? 4 : short_from(0) ? 3 : 5;
        break;
      case SizeRule::pop:
        size = (defs & MASK_MEMORY) ? 3 : defs_y ? 2 : 1;
        kind = SIZE_POP;
        stack = 1;
        break;
      case SizeRule::popw:
        size = defs_y ? 2 : 1;
        kind = SIZE_POP;
        stack = 2;
        break;
      case SizeRule::push:
        size = (uses & MASK_MEMORY) ? 3 : ((uses & MASK_IMMEDIATE) || uses_y) ? 2 : 1;
        kind = SIZE_PUSH;
        stack = 1;
        break;
      case SizeRule::pushw:
        size = ((uses & MASK_IMMEDIATE) || uses_y) ? 2 : 1;
        kind = SIZE_PUSH;
        stack = 2;
        break;
    }
  }
  group->size = (size & SIZE_BYTES) | kind;
  group->stack_effect = stack;
}

// --- Measuring and the stack guards --------------------------------------------

void Factorizer::measure_sequences() {
  // Each level's totals were kept while it grew, so the runs need not be
  // walked again.
  longest_ = levels_->length;
  starts_.assign(line_by_seq_.size(), {});
  std::uint32_t rank = 0;
  for (SequenceLevel* level = levels_; level != nullptr && level->length >= 3; level = level->next) {
    for (SequenceGroup* g = level->groups; g != nullptr; g = g->next) {
      g->size = g->run_bytes;
      g->stack_effect = g->run_effect;
      SequenceOccurrence* first = g->occurrences;
      if (g->lowest_effect < 0) first->flags |= OCCURRENCE_STACK_UNDER;
      g->rank = rank++;
      by_rank_.push_back(g);
      for (SequenceOccurrence* o = g->occurrences; o != nullptr; o = o->next) starts_[o->first->seq].push_back(o);
      const std::uint32_t least = style_ == &FAR_STYLE ? 5 : 4;
      if (g->count < 2 || g->size < least) continue;
      if (!(first->last->defs & MASK_END) && !callable(*g)) {
        g->count = 0;
        continue;
      }
      candidates_.push({static_cast<std::int64_t>(g->count - 1) * (static_cast<std::int64_t>(g->size) - 1) - 1,
                        -static_cast<std::int64_t>(g->rank)});
    }
  }
}

// A run that is called (it does not leave the function) runs with a return
// address more on the stack: it must leave the stack as it found it, never
// take from below it, and every call in it must find its stacked arguments
// inside the run.
bool Factorizer::callable(const SequenceGroup& group) {
  if (group.stack_effect != 0 || (group.occurrences->flags & OCCURRENCE_STACK_UNDER)) return false;
  for (const SequenceOccurrence* o = group.occurrences; o != nullptr; o = o->next) {
    if (o->flags & OCCURRENCE_LINK_OUTSIDE) return false;
    if ((o->flags & OCCURRENCE_UNLINKED_CALL) && arguments_pending(o->first->seq)) return false;
  }
  return true;
}

bool Factorizer::arguments_pending(std::uint32_t seq) {
  if (!stack_walked_) walk_stack();
  const StackEntry* state = stack_at_[seq];
  return stack_unknown_ || state == &UNKNOWN_STACK || (state != nullptr && state->argument_below);
}

// Follows the stack along the chunk: what each push put there and whether a
// release after a call (with no push or label between them) took it away
// again: then it may have been an argument of that call, since the caller
// removes what it pushed after the call. A call without an nsa link names
// no arguments, so a run that holds one must not begin while such bytes are
// pushed. This errs on the safe side: a frame released right after a
// function's last call counts as arguments too. Labels take the state of
// the first branch to them or of the line before; where the paths
// disagree, or a label is reached by no branch seen, nothing is known.
void Factorizer::walk_stack() {
  stack_walked_ = true;
  stack_at_.assign(line_by_seq_.size(), nullptr);
  std::unordered_map<const LineNode*, const StackEntry*> at_label;
  const StackEntry* state = nullptr;
  bool reachable = true, after_call = false;
  auto depth = [](const StackEntry* s) { return s == nullptr ? 0 : s->depth; };
  auto joins = [&](const StackEntry* a, const StackEntry* b) {
    if ((a == &UNKNOWN_STACK) != (b == &UNKNOWN_STACK) || depth(a) != depth(b)) stack_unknown_ = true;
  };
  for (const LineNode* line = o_.chunk.head(); line != nullptr; line = line->next) {
    if (line->is_label()) {
      auto found = at_label.find(line);
      if (reachable) {
        if (found != at_label.end()) joins(found->second, state);
        at_label.emplace(line, state);
      } else {
        state = found != at_label.end() ? found->second : &UNKNOWN_STACK;
        at_label.emplace(line, state);
      }
      reachable = true;
      after_call = false;
      continue;
    }
    if (line->is_text()) {
      if (line->hand_jump) reachable = false;
      continue;
    }
    if (!line->is_instruction()) continue;
    if (!reachable) state = &UNKNOWN_STACK;
    if (line->seq != 0) stack_at_[line->seq] = state;
    if (state != &UNKNOWN_STACK) {
      const std::string_view mnemonic = line->mnemonic();
      std::int32_t pushed = 0, released = 0;
      if (mnemonic == "push") pushed = 1;
      if (mnemonic == "pushw") pushed = 2;
      if (mnemonic == "pop") released = 1;
      if (mnemonic == "popw") released = 2;
      if (is_stack_adjustment(*line)) {
        std::int32_t bytes = 0;
        if (!stack_adjustment(*line, bytes) || bytes < 0) {
          state = &UNKNOWN_STACK;
        } else if (mnemonic == "subw") {
          pushed = bytes;
        } else {
          released = bytes;
        }
      }
      if (is_call_row(line->row())) {
        after_call = true;
      } else if (pushed > 0) {
        push_is_argument_.push_back(false);
        stack_entries_.push_back({static_cast<std::uint32_t>(push_is_argument_.size() - 1), pushed,
                                  depth(state) + pushed, state, false});
        state = &stack_entries_.back();
        after_call = false;
      } else if (released > 0) {
        while (released > 0 && state != &UNKNOWN_STACK) {
          if (state == nullptr) {
            state = &UNKNOWN_STACK;
            break;
          }
          if (after_call) push_is_argument_[state->origin] = true;
          if (state->bytes <= released) {
            released -= state->bytes;
            state = state->below;
          } else {
            stack_entries_.push_back({state->origin, state->bytes - released, state->depth - released, state->below,
                                      false});
            state = &stack_entries_.back();
            released = 0;
          }
        }
      } else if ((line->defs & MASK_SP) && !(line->defs & MASK_END) && mnemonic != "trap" &&
                 state != &UNKNOWN_STACK && !pushed && !is_stack_adjustment(*line)) {
        state = &UNKNOWN_STACK;   // the stack pointer set some other way
      }
    }
    if (line->is_branch() && line->link != nullptr) {
      auto found = at_label.find(line->link);
      if (found != at_label.end())
        joins(found->second, state);
      else
        at_label.emplace(line->link, state);
    }
    if (!line->falls_through()) reachable = false;
  }
  // Entries are made after those below them.
  for (StackEntry& entry : stack_entries_)
    entry.argument_below = push_is_argument_[entry.origin] || (entry.below != nullptr && entry.below->argument_below);
}

// --- Extraction ------------------------------------------------------------------

LineNode* Factorizer::replacement_line(const SequenceOccurrence& occurrence, LineNode* label) {
  std::string text = (occurrence.last->defs & MASK_END) ? style_->jump_text : style_->call_text;
  text += label->label_name();
  return o_.parse_line(text);
}

bool Factorizer::extract_best_sequence() {
  const std::int64_t threshold = o_.options.factor_minimum + (style_ == &FAR_STYLE ? 2 : 0);
  SequenceGroup* chosen = nullptr;
  while (!candidates_.empty()) {
    auto [profit, rank] = candidates_.top();
    SequenceGroup* g = by_rank_[static_cast<std::size_t>(-rank)];
    std::int64_t now = static_cast<std::int64_t>(g->count - 1) * (static_cast<std::int64_t>(g->size) - 1) - 1;
    if (g->count < 2 || now <= 0) {
      candidates_.pop();
      continue;
    }
    if (now != profit) {   // counts only fall: look again at its place
      candidates_.pop();
      candidates_.push({now, rank});
      continue;
    }
    if (profit < threshold) return false;
    candidates_.pop();
    chosen = g;
    break;
  }
  if (chosen == nullptr) return false;

  SequenceOccurrence* body = chosen->occurrences;
  while (body->flags & OCCURRENCE_DEAD) body = body->next;
  body->flags |= OCCURRENCE_BODY;
  LineNode* before = body->first->prev;
  if (body->last != o_.chunk.tail()) {
    LineNode* stop = body->last->next;
    LineNode* after = o_.chunk.tail();
    for (LineNode* line = body->first; line != stop;) {
      LineNode* next = line->next;
      o_.move_line_after(line, after);
      after = line;
      line = next;
    }
  }
  if (!(body->last->defs & MASK_END)) o_.insert_line_after(body->last, o_.parse_line(style_->ret_text));
  LineNode* label = o_.insert_new_label(body->first, 1);
  o_.insert_line_after(before, replacement_line(*body, label));

  for (SequenceOccurrence* o = body->next; o != nullptr; o = o->next) {
    if (o->flags & OCCURRENCE_DEAD) continue;
    LineNode* prev = o->first->prev;
    LineNode* stop = o->last->next;
    for (LineNode* line = o->first; line != stop;) {
      LineNode* next = line->next;
      o_.chunk.unlink(line);   // not written; the records still read it
      line = next;
    }
    o_.insert_line_after(prev, replacement_line(*o, label));
  }

  // Runs that overlap a replaced one no longer count; those inside the body
  // stay, so that a later extraction may replace them within the subroutine.
  for (SequenceOccurrence* f = chosen->occurrences; f != nullptr; f = f->next) {
    if (f->flags & OCCURRENCE_DEAD) continue;
    const std::uint32_t from = f->first->seq, to = f->last->seq;
    const std::uint32_t low = from > longest_ ? from - longest_ + 1 : 1;
    for (std::uint32_t seq = low; seq <= to; ++seq)
      for (SequenceOccurrence* e : starts_[seq]) {
        SequenceGroup* d = e->group;
        if (d == chosen || d->count <= 1 || (e->flags & OCCURRENCE_DEAD) || e->last->seq < from) continue;
        if (f == body && e->first->seq >= from && e->last->seq <= to) continue;
        e->flags |= OCCURRENCE_DEAD;
        --d->count;
      }
  }
  chosen->count = 0;
  return true;
}

// --- Clean-up ---------------------------------------------------------------------

void Factorizer::finish_factorization(LineNode* old_last) {
  Chunk& chunk = o_.chunk;
  LineNode* last = chunk.tail();
  if (old_last != nullptr && last != old_last && chunk.contains(old_last)) {
    LineNode* look = old_last;
    if (old_last->is_text() && old_last->text.starts_with("\t.dendfn")) {
      look = old_last->prev;
      o_.move_line_after(old_last, last);
    }
    if (look != nullptr && look->is_text() && look->text.starts_with("\t.scheck")) o_.move_line_after(look, last);
  }

  o_.rule_id = {};
  LineNode* w = nullptr;   // the last instruction passed
  for (LineNode* line = chunk.head(); line != nullptr;) {
    if (line->is_label()) {
      if (w != nullptr && w->row() == style_->jump && !w->keep() && w->text == line->label_name()) {
        o_.delete_line(w);
        w = nullptr;
        if (!chunk.contains(line)) {   // it lost its last reference
          line = chunk.resume_point(line);
          continue;
        }
      }
      w = nullptr;
      line = line->next;
      continue;
    }
    if (!line->is_instruction()) {
      line = line->next;
      continue;
    }
    // A call followed by a return becomes a jump; not a kept one, nor a
    // call written as a bare name, nor a table jump, which reads the bytes
    // after its call.
    if (line->row() == style_->ret && !line->keep() && w != nullptr && w->row() == style_->call && !w->keep() &&
        !w->is_bare_call() && !is_table_jump_routine(w->text)) {
      std::string text = style_->jump_text;
      text += w->text;
      LineNode* jump = o_.insert_line_after(line, o_.parse_line(text));
      // It leaves the function and takes what the call took.
      if (jump->defs & MASK_LABEL_BRANCH) jump->defs ^= MASK_LABEL_BRANCH | MASK_END;
      jump->uses |= w->uses;
      o_.delete_line(w);
      o_.delete_line(line);
      w = jump;
      line = jump->next;
      continue;
    }
    w = line;
    line = line->next;
  }
}

}  // namespace

void Optimizer::factorize_chunk() {
  Factorizer factorizer(*this);
  factorizer.run();
}

}  // namespace optimizer
