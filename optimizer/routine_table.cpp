/*
 * Tells the optimizer which registers a call to a runtime routine reads and writes. Names that
 * share their masks are written as one group; at compile time the groups are unfolded into one row
 * per name and sorted, and the build fails on a wrong count or a duplicate. A line's text then
 * leads by binary search to its row, whose masks replace those on the line, with adjustments for
 * flags and control flow.
 */
#include <algorithm>
#include <array>

#include "optimizer/line.h"
#include "optimizer/tables.h"

namespace optimizer {

namespace {

using namespace opcode_columns;

// Routines that share their masks, as the library documents them. The table
// itself is these rows sorted by name.
struct RoutineGroup {
  std::uint32_t uses;
  // The condition flags are left out of these rows, since lookup_runtime_routine adds them for
  // each routine it finds.
  std::uint32_t defs;
  std::string_view names;   // separated by blanks
};

// Routines the code generator calls whose register use is not documented:
// taken to read and write everything they could touch.
constexpr std::uint32_t ANY = A | X | Y | SP | C_X | C_Y;

// clang-format off
constexpr RoutineGroup ROUTINE_GROUPS[] = {
  // uses        defs              routines
  {0,            SP,               "lneg"},
  {0,            A | SP,           "fltof fneg frzmp ftol ltof ultof"},
  {0,            A | X | SP,       "ftoi"},
  {A,            A | SP,           "ctof fllsh flrsh flrzmp flursh ladc llsh lrsh lrzmp lsbc lursh smul ursh"},
  {A,            A | X | Y | END,  "jctab"},
  {X,            A | X,            "getwfx"},
  {X,            A | X | Y,        "fldiv flmod fludv flumd ldiv lmod ludv lumd"},
  {X,            SP,               "ltor rtofl rtol uitolx"},
  {X,            A | SP,           "fcmp ffcmp ffzmp fladd fland flcmp flgadd flgand flgmul flgneg flgor flgsub flgxor "
                                   "flor flsmp flsub fltor flxor flzmp fpgadd fzmp getlx ladd land lcmp lgadd lgand "
                                   "lgmul lgneg lgor lgsub lgxor lor lsmp lsub lxor lzmp pgadd"},
  {X,            X | SP,           "flmul itolx"},
  {X,            A | X | SP,       "putlx"},
  {X,            A | X | Y | SP,   "fadd fdiv ffadd ffdiv ffgadd ffgdiv ffgmul ffgneg ffgsub ffmul ffsub fgadd fgdiv "
                                   "fgmul fgneg fgsub fmul fsub lmul"},
  {X,            X | C_X,          "getxfx pxtox"},
  {X,            Y | C_X,          "getyfx"},
  {X,            Y | C_Y,          "pxtoy"},
  {X,            A | X | Y | END,  "jstab"},
  {A | X,        A | X,            "sdivx smodx"},
  {A | X,        SP,               "uitol"},
  {A | X,        A | SP,           "flgadc flgsbc fpgadc lgadc lgsbc pgadc"},
  {A | X,        A | X | SP,       "cmulx itof itol uitof"},
  {A | X,        A | X | Y | END,  "jltab"},
  {Y,            A | X,            "getwfy"},
  {Y,            SP,               "uitoly"},
  {Y,            A | SP,           "getly"},
  {Y,            Y | SP,           "check itoly"},
  {Y,            A | Y | SP,       "putly"},
  {Y,            X | C_X,          "pytox"},
  {Y,            X | C_Y,          "getxfy"},
  {Y,            Y | C_Y,          "getyfy pytoy"},
  {A | Y,        A | Y,            "sdivy smody"},
  {A | Y,        A | Y | SP,       "cmuly"},
  {X | Y,        X | Y,            "idiv imul"},
  {X | Y,        X | SP,           "umul vmul ytopx"},
  {X | Y,        X | Y | SP,       "xtopy"},
  {A | X | Y,    A | X | Y,        "bitfw bitfwl"},
  {A | X | Y,    SP,               "putwf"},
  {A | X | Y,    A | SP,           "flglsh flgrsh flgursh lglsh lgrsh lgursh xymvf xymvfl xymvx xymvxl"},
  {A | X | Y,    A | X | SP,       "yxmov yxmvf yxmvfl yxmvx yxmvxl"},
  {A | X | Y,    A | Y | SP,       "xymov"},
  {A | X | Y,    A | X | Y | SP,   "eewbb eewbf eewrc eewrl eewrp eewrw eewstr eewstrl"},
  {ANY,          ANY,              "eewrcf eewrlf eewrpf eewrwf getwx getwy"},
};
// clang-format on

// Calls f with each name of a group's list.
template <typename F>
constexpr void for_each_name(std::string_view names, F f) {
  while (!names.empty()) {
    // The last name has no blank after it, so npos is cut to the length. "getxfx pxtox" gives end
    // 6, then 5; the second remove_prefix is held to 5 instead of 6, as going past the end is
    // undefined.
    std::size_t end = std::min(names.find(' '), names.size());
    if (end > 0) f(names.substr(0, end));
    names.remove_prefix(std::min(end + 1, names.size()));
  }
}

// Counted in a pass of its own because the array below needs its size as a constant before rows
// can be filled.
constexpr std::size_t ROUTINE_COUNT = [] {
  std::size_t n = 0;
  for (const RoutineGroup& group : ROUTINE_GROUPS) for_each_name(group.names, [&](std::string_view) { ++n; });
  return n;
}();

constexpr auto ROUTINES = [] {
  std::array<RuntimeRoutine, ROUTINE_COUNT> rows{};
  std::size_t n = 0;
  for (const RoutineGroup& group : ROUTINE_GROUPS)
    for_each_name(group.names, [&](std::string_view name) { rows[n++] = {name, group.uses, group.defs}; });
  // The lookup searches with this same comparison, so the two must change together.
  std::sort(rows.begin(), rows.end(), [](const RuntimeRoutine& a, const RuntimeRoutine& b) { return a.name < b.name; });
  return rows;
}();

static_assert(ROUTINE_COUNT == 166, "160 documented routines and 6 that the generator also calls");
// Sorting puts equal names side by side, so comparing neighbours is enough to find a duplicate.
static_assert(std::adjacent_find(ROUTINES.begin(), ROUTINES.end(), [](const RuntimeRoutine& a, const RuntimeRoutine& b) {
                return a.name == b.name;
              }) == ROUTINES.end(),
              "a routine is listed twice");

}  // namespace

const std::span<const RuntimeRoutine> RUNTIME_ROUTINE_TABLE = ROUTINES;

// The result points into the constant table, so the caller does not own it and it stays valid;
// null means the name is unknown.
const RuntimeRoutine* find_runtime_routine(std::string_view name) {
  auto found = std::lower_bound(ROUTINES.begin(), ROUTINES.end(), name,
                                [](const RuntimeRoutine& r, std::string_view key) { return r.name < key; });
  // lower_bound gives the first name not less than the key, which may be another one: "ldix" lands
  // on "lgadc", and the equality test turns it down.
  return found != ROUTINES.end() && found->name == name ? &*found : nullptr;
}

void lookup_runtime_routine(LineNode& line) {
  // substr(2) would throw on a shorter text. Exactly two characters leave an empty name, which no
  // row has.
  if (line.text.size() < 2) return;
  const RuntimeRoutine* routine = find_runtime_routine(std::string_view(line.text).substr(2));
  if (routine == nullptr) return;
  std::uint32_t defs = routine->defs | MASK_FLAGS;
  // A line marked as a label branch keeps its earlier defs as well; they are merged here because
  // line.defs is overwritten below.
  if (line.defs & MASK_LABEL_BRANCH) defs |= line.defs;
  // Done after the merge, so that a routine with END, such as "jltab", also loses the branch bit
  // just copied from the line.
  if (defs & MASK_END) defs &= ~MASK_LABEL_BRANCH;
  line.uses = routine->uses;
  line.defs = defs | MASK_ROUTINE;
}

}  // namespace optimizer
