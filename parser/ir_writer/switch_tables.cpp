// Case tables of switches: dense runs of case labels where they pay, a
// sorted list of value and label pairs for the rest.
#include <cstdint>
#include <vector>

#include "parser/ir_writer/ir_writer.h"
#include "parser/parser.h"

namespace parser {

namespace {

struct Case {
  std::int32_t value;
  Label label;
  bool written = false;
};

Label label_of(const Symbol* entry) {
  return entry->statement != nullptr ? entry->statement->label : static_cast<Label>(0);
}

}  // namespace

// The number of cases from position start that form a dense run: each
// next value v stays within half a slot per case of the first value a
// ((v - a) / 2, rounded down, at most the cases already in the run) and in
// a's aligned block of 256 values.
std::size_t dense_case_run(const std::vector<std::int32_t>& values, std::size_t start) {
  const std::int64_t first = values[start];
  std::size_t run = 1;
  for (std::size_t next = start + 1; next < values.size(); ++next) {
    const std::int64_t value = values[next];
    const std::int64_t half = (value - first) / 2;  // values ascend: never negative
    const bool same_block = ((static_cast<std::uint32_t>(value) ^ static_cast<std::uint32_t>(first)) & ~0xFFu) == 0;
    if (half > static_cast<std::int64_t>(run) || !same_block) break;
    ++run;
  }
  return run;
}

bool IrWriter::write_switch_table(Label table_label, Label end_label, const Symbol* cases, unsigned selector_size) {
  std::vector<Case> list;
  const Symbol* default_entry = nullptr;
  for (const Symbol* entry = cases; entry != nullptr; entry = entry->next) {
    if (entry->storage == StorageClass::default_label)
      default_entry = entry;
    else
      list.push_back({entry->value, label_of(entry)});
  }
  const Label default_label = default_entry != nullptr ? label_of(default_entry) : end_label;
  out_.tag(ir::Tag::IR_CASE_TABLE);
  out_.u8(0);
  out_.u16(table_label);
  out_.u16(default_label);
  out_.u16(static_cast<std::uint16_t>(list.size()));
  out_.u16(static_cast<std::uint16_t>(selector_size));

  std::size_t remaining = list.size();
  if (selector_size == 1 || selector_size == 2) {
    std::vector<std::int32_t> values;
    values.reserve(list.size());
    for (const Case& c : list) values.push_back(c.value);
    std::size_t from = 0;
    while (remaining > MIN_CASE_RUN) {
      std::size_t best_start = from;
      std::size_t best_length = 0;
      for (std::size_t start = from; start < values.size(); ++start) {
        const std::size_t length = dense_case_run(values, start);
        if (length > best_length) {
          best_start = start;
          best_length = length;
        }
      }
      if (best_length < MIN_CASE_RUN) break;
      const std::int32_t first = values[best_start];
      const std::int32_t last = values[best_start + best_length - 1];
      out_.tag(ir::Tag::IR_CASE_RUN);
      out_.u16(static_cast<std::uint16_t>(static_cast<std::int64_t>(last) - first + 1));
      out_.i32(first);
      std::size_t next = best_start;
      for (std::int64_t value = first; value <= last; ++value) {
        if (next < best_start + best_length && list[next].value == value) {
          out_.u16(list[next].label);
          list[next].written = true;
          ++next;
        } else {
          out_.u16(default_label);
        }
      }
      remaining -= best_length;
      from = best_start + best_length;
    }
  }
  out_.tag(ir::Tag::IR_CASE_LIST);
  out_.u16(static_cast<std::uint16_t>(remaining));
  for (const Case& c : list) {
    if (c.written) continue;
    out_.i32(c.value);
    out_.u16(c.label);
  }
  out_.tag(ir::Tag::IR_CASE_END);
  return default_entry == nullptr;
}

}  // namespace parser
