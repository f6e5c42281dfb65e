/*
 * Interns names: a null trie slot gets a new record whose address stays fixed.
 */
#include "parser/names.h"

namespace parser {

InternedName& NameTable::intern_name(std::string_view name) {
  InternedName*& entry = trie_.trie_lookup(name);
  if (entry == nullptr) entry = &names_.emplace_back(InternedName{std::string(name), 0});
  return *entry;
}

}  // namespace parser
