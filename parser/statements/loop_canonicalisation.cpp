// Loop canonicalisation. Loops keep the form they were written in for now:
// correct code, only without the rewrites.
#include "parser/statements/loop_canonicalisation.h"

#include "parser/parser.h"

namespace parser {

bool LoopCanonicalisation::canonicalize_for_loop(StmtNode* loop, StmtNode* previous) {
  static_cast<void>(loop);
  static_cast<void>(previous);
  static_cast<void>(parser_);
  return false;
}

StmtNode* LoopCanonicalisation::hoist_loop_assignments(StmtNode* loop, std::uint32_t marker) {
  static_cast<void>(loop);
  static_cast<void>(marker);
  return nullptr;
}

}  // namespace parser
