/*
 * Keeps one chain of entries per lower-case name, the newest in front. Lookups see only the front
 * entry, and dropping macros brings back what lay behind them.
 */
#include "assembler/keywords.h"

#include "assembler/assembler.h"
#include "assembler/directive_table.h"

namespace assembler {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  // Only A to Z change, so the result does not depend on the locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

KeywordEntry& KeywordTable::add(std::string_view name, std::uint8_t value, std::uint8_t flags) {
  auto entry = std::make_unique<KeywordEntry>();
  entry->name = lower_case(name);
  entry->value = value;
  entry->flags = flags;
  auto [slot, inserted] = entries_.try_emplace(entry->name);
  if (!inserted) {
    // The old chain must be moved out before the slot is overwritten, or it would be destroyed.
    entry->shadowed = std::move(slot->second);
    if (entry->has(keyword_flag::MACRO)) entry->value = 1;
  }
  slot->second = std::move(entry);
  return *slot->second;
}

KeywordEntry* KeywordTable::find(std::string_view name) const {
  auto found = entries_.find(lower_case(name));
  return found == entries_.end() ? nullptr : found->second.get();
}

void KeywordTable::drop_macros() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    std::unique_ptr<KeywordEntry>& head = it->second;
    while (head != nullptr && head->has(keyword_flag::MACRO)) head = std::move(head->shadowed);
    if (head == nullptr)
      it = entries_.erase(it);
    else
      ++it;
  }
}

KeywordEntry& add_keyword(Assembler& assembler, std::string_view name, std::uint8_t value, std::uint8_t flags) {
  return assembler.keywords.add(name, value, flags);
}

KeywordEntry* find_keyword(const Assembler& assembler, std::string_view name) {
  return assembler.keywords.find(name);
}

void install_keywords(Assembler& assembler) {
  for (const DirectiveRow& row : ASM_DIRECTIVE_TABLE)
    add_keyword(assembler, row.name, row.value, row.flags).directive = row.directive;
}

}  // namespace assembler
