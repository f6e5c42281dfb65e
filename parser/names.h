// Character tries and the table of interned names. The parser keeps one
// copy of each distinct identifier, so names compare by address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace parser {

// A map from names to values, one node per character. Siblings are kept
// in the order of their characters; a name's path ends in a terminal node
// whose character is 0 and which holds the value. The terminal comes first
// among its siblings, so a name is found without walking past the names
// that continue it.
template <typename Value>
class CharacterTrie {
 public:
  // The value of the name, default-constructed and inserted with the
  // name's path when the name is new. The reference stays valid as long as
  // the trie lives.
  Value& trie_lookup(std::string_view name) {
    std::uint32_t parent = NONE;  // the root's chain first
    for (const char c : name) parent = find_or_insert(parent, static_cast<unsigned char>(c));
    return values_[nodes_[find_or_insert(parent, 0)].child];
  }

  // The value of the name, or null when the name was never inserted.
  const Value* find(std::string_view name) const {
    std::uint32_t node = root_;
    for (const char c : name) {
      node = find_sibling(node, static_cast<unsigned char>(c));
      if (node == NONE) return nullptr;
      node = nodes_[node].child;
    }
    node = find_sibling(node, 0);
    return node == NONE ? nullptr : &values_[nodes_[node].child];
  }

  std::size_t size() const { return values_.size(); }

 private:
  static constexpr std::uint32_t NONE = 0xFFFFFFFF;

  struct Node {
    std::uint32_t next_sibling;
    // The first child, or for a terminal node the index of its value.
    std::uint32_t child;
    unsigned char character;
  };

  std::uint32_t find_sibling(std::uint32_t node, unsigned char c) const {
    while (node != NONE && nodes_[node].character < c) node = nodes_[node].next_sibling;
    return node != NONE && nodes_[node].character == c ? node : NONE;
  }

  // The first node of the chain under parent (NONE: the root's chain).
  std::uint32_t& chain_head(std::uint32_t parent) { return parent == NONE ? root_ : nodes_[parent].child; }

  // The node for c among the children of parent, inserted in order when
  // missing. A new terminal node gets a new value. Links are followed by
  // index: a reference into the nodes would not survive their growth.
  std::uint32_t find_or_insert(std::uint32_t parent, unsigned char c) {
    std::uint32_t previous = NONE;
    std::uint32_t node = chain_head(parent);
    while (node != NONE && nodes_[node].character < c) {
      previous = node;
      node = nodes_[node].next_sibling;
    }
    if (node != NONE && nodes_[node].character == c) return node;
    std::uint32_t child = NONE;
    if (c == 0) {
      child = static_cast<std::uint32_t>(values_.size());
      values_.emplace_back();
    }
    const auto inserted = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(Node{node, child, c});
    (previous == NONE ? chain_head(parent) : nodes_[previous].next_sibling) = inserted;
    return inserted;
  }

  std::vector<Node> nodes_;
  // A deque keeps references to values valid while more are added.
  std::deque<Value> values_;
  std::uint32_t root_ = NONE;
};

// One copy per distinct identifier. The mark starts at 0; declaring a
// symbol with the name sets it, so a lookup of a name that was never
// declared is answered at once.
struct InternedName {
  std::string text;
  std::uint8_t declared_mark = 0;
};

class NameTable {
 public:
  // Names longer than this cannot be written to the intermediate code,
  // whose name fields count the characters plus one in a byte.
  static constexpr std::size_t MAX_NAME_LENGTH = 254;

  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // The interned name; the same record for the same spelling, for the
  // whole run.
  InternedName& intern_name(std::string_view name);

  std::size_t size() const { return names_.size(); }

 private:
  CharacterTrie<InternedName*> trie_;
  std::deque<InternedName> names_;
};

}  // namespace parser
