// Character tries and interned names.
#include "parser/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Value i + 1 goes to name i, so a zero is never the expected value in the checks below.
TEST(CharacterTrieTest, NamesThatShareBeginningsStayApart) {
  parser::CharacterTrie<int> trie;
  // Inserted out of order, with names that begin other names, the empty
  // name and characters above 127.
  const std::vector<std::string> names = {"ab", "a", "abc", "b", "", "ba", "\xe9t\xe9", "zz", "abd"};
  for (std::size_t i = 0; i < names.size(); ++i) trie.trie_lookup(names[i]) = static_cast<int>(i) + 1;
  EXPECT_EQ(trie.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(trie.trie_lookup(names[i]), static_cast<int>(i) + 1);
    ASSERT_NE(trie.find(names[i]), nullptr);
    EXPECT_EQ(*trie.find(names[i]), static_cast<int>(i) + 1);
  }
  // Looking up names that are already stored must not add entries, so the size is the same as
  // before the loop.
  EXPECT_EQ(trie.size(), names.size());
  // "abcd" runs past a stored name, and "\xe9" is only the beginning of one, so its path exists
  // but holds no value.
  for (const char* absent : {"abcd", "c", "bb", "\xe9"}) EXPECT_EQ(trie.find(absent), nullptr) << absent;
}

TEST(CharacterTrieTest, ValuesStayInPlaceWhileTheTrieGrows) {
  parser::CharacterTrie<std::string> trie;
  std::string& first = trie.trie_lookup("first");
  first = "kept";
  for (int i = 0; i < 5000; ++i) trie.trie_lookup("name" + std::to_string(i)) = std::to_string(i);
  // The reference was taken before 5000 insertions; comparing addresses shows that growth did not
  // move the value.
  EXPECT_EQ(&trie.trie_lookup("first"), &first);
  EXPECT_EQ(first, "kept");
  EXPECT_EQ(trie.trie_lookup("name4321"), "4321");
}

TEST(NameTableTest, OneRecordPerSpelling) {
  parser::NameTable names;
  parser::InternedName& a = names.intern_name("alpha");
  a.declared_mark = 1;
  // The spelling is put together at run time, so the match has to come from its characters.
  EXPECT_EQ(&names.intern_name(std::string("alp") + "ha"), &a);
  EXPECT_EQ(a.text, "alpha");
  parser::InternedName& b = names.intern_name("alph");
  EXPECT_NE(&b, &a);
  // The mark set on "alpha" must not show up on its prefix "alph".
  EXPECT_EQ(b.declared_mark, 0);
  EXPECT_EQ(names.size(), 2u);
}

}  // namespace
