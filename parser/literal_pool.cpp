/*
 * Finds or makes pool entries through an index keyed by section, kind and raw bytes; the index
 * holds list iterators, so an entry erased from the list must leave the index too.
 */
#include "parser/literal_pool.h"

#include <bit>

namespace parser {

std::string LiteralPool::key_of(std::uint32_t section, LiteralKind kind, std::string_view bytes) {
  std::string key;
  key.reserve(5 + bytes.size());
  // These four bytes and the kind form a fixed-length prefix, so different sections or kinds never
  // give equal keys.
  for (int shift = 0; shift < 32; shift += 8) key.push_back(static_cast<char>(section >> shift));
  key.push_back(static_cast<char>(kind));
  key.append(bytes);
  return key;
}

LiteralEntry& LiteralPool::pool_literal(std::string_view bytes, LiteralKind kind) {
  auto [place, added] = index_.try_emplace(key_of(current_section_, kind, bytes));
  if (!added) {
    LiteralEntry& entry = *place->second;
    ++entry.use_count;
    return entry;
  }
  LiteralEntry& entry = entries_.emplace_front();
  entry.kind = kind;
  entry.section = current_section_;
  entry.bytes = bytes;
  // The new key still holds an empty iterator, which the next lookup would dereference.
  place->second = entries_.begin();
  return entry;
}

LiteralEntry& LiteralPool::pool_double(double value) {
  // Comparing bits keeps 0.0 and -0.0 apart; 1.0 becomes six zero bytes, F0, 3F.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
  return pool_literal(std::string_view(bytes, 8), LiteralKind::floating);
}

double LiteralPool::double_value(const LiteralEntry& entry) {
  // Bytes missing from a short entry read as zero.
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8 && i < entry.bytes.size(); ++i)
    bits |= std::uint64_t{static_cast<unsigned char>(entry.bytes[i])} << (8 * i);
  return std::bit_cast<double>(bits);
}

void LiteralPool::count_use(std::string_view bytes, LiteralKind kind) {
  const auto place = index_.find(key_of(current_section_, kind, bytes));
  if (place != index_.end()) ++place->second->use_count;
}

}  // namespace parser
