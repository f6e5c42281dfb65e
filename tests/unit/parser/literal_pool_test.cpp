// The literal pool: sharing within a section, floating values, and uses
// of joined strings.
#include "parser/literal_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using parser::LiteralEntry;
using parser::LiteralKind;
using parser::LiteralPool;

// The pool's strings, newest first, each with its use count.
std::vector<std::string> contents(const LiteralPool& pool) {
  std::vector<std::string> seen;
  for (const LiteralEntry& entry : pool.entries())
    seen.push_back(entry.bytes + "/" + std::to_string(entry.use_count));
  return seen;
}

TEST(LiteralPoolTest, SharedWithinOneSectionOnly) {
  LiteralPool pool;
  LiteralEntry& a = pool.pool_literal("ab");
  EXPECT_EQ(a.use_count, 0u);
  EXPECT_EQ(&pool.pool_literal("ab"), &a);
  EXPECT_EQ(a.use_count, 1u);
  // Zero bytes count.
  LiteralEntry& zero = pool.pool_literal(std::string("a\0b", 3));
  EXPECT_NE(&zero, &a);
  EXPECT_EQ(zero.length(), 3u);

  pool.set_current_section(1);
  LiteralEntry& other = pool.pool_literal("ab");
  EXPECT_NE(&other, &a);
  EXPECT_EQ(other.section, 1u);
  EXPECT_EQ(other.use_count, 0u);
  EXPECT_EQ(contents(pool), (std::vector<std::string>{"ab/0", std::string("a\0b/0", 5), "ab/1"}));
}

TEST(LiteralPoolTest, FloatingValuesAreTheirDoublesLittleEndian) {
  LiteralPool pool;
  LiteralEntry& half = pool.pool_double(0.5);
  EXPECT_EQ(half.kind, LiteralKind::floating);
  EXPECT_EQ(half.bytes, std::string("\0\0\0\0\0\0\xe0\x3f", 8));
  EXPECT_EQ(LiteralPool::double_value(half), 0.5);
  EXPECT_EQ(&pool.pool_double(0.5), &half);
  // A string with the same bytes is a string of its own.
  LiteralEntry& text = pool.pool_literal(half.bytes);
  EXPECT_NE(&text, &half);
  EXPECT_EQ(text.kind, LiteralKind::string);
  EXPECT_EQ(text.use_count, 0u);
}

TEST(LiteralPoolTest, UsesWithoutAnEntryOfTheirOwn) {
  LiteralPool pool;
  LiteralEntry& a = pool.pool_literal("a");
  pool.count_use("a");
  pool.count_use("b");
  pool.set_current_section(2);
  pool.count_use("a");
  EXPECT_EQ(a.use_count, 1u);
  EXPECT_EQ(contents(pool), (std::vector<std::string>{"a/1"}));
}

}  // namespace
