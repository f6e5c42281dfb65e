#include "codegen/function/frame.h"

#include <array>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"

namespace codegen {

namespace {

// The immediate of "addw sp" and "subw sp" is one byte.
constexpr std::int32_t SP_STEP = 255;
// Beyond three steps the adjustment goes through X, when X may be destroyed.
constexpr std::int32_t SP_STEPS_LIMIT = 3 * SP_STEP;
// Release of fewer bytes than this is estimated at one byte each.
constexpr std::int32_t SHORT_RELEASE = 5;
constexpr std::uint32_t LONG_RELEASE_SIZE = 5;        // A may be destroyed
constexpr std::uint32_t LONG_RELEASE_KEEP_A_SIZE = 9;
// Bytes the processor pushes besides the return address when it takes an
// interrupt, as the frame records count them.
constexpr std::int32_t INTERRUPT_FRAME_EXTRA = 3;
// Estimated bytes of the epilogue's restore of a saved pseudo register.
constexpr std::uint32_t RESTORE_WORD_SIZE = 3;
constexpr std::uint32_t RESTORE_LONG_SIZE = 6;
constexpr std::uint32_t COPY_BYTE_SIZE = 5;  // "ld a,mem" and "ld mem,a" in a static frame

// How many bytes of a page-zero pseudo register an interrupt function saves:
// 3 with its extension byte (or when the function makes calls), 2 when only
// the word was used.
std::int32_t saved_bytes(std::uint16_t gen_flags, std::uint16_t extension, std::uint16_t word) {
  if ((gen_flags & (GEN_CALLS | extension)) != 0) return 3;
  return (gen_flags & word) != 0 ? 2 : 0;
}

struct SavedRegisters {
  std::int32_t c_x = 0;
  std::int32_t c_y = 0;
  std::int32_t c_lreg = 0;
  std::int32_t total() const { return c_x + c_y + c_lreg; }
};

SavedRegisters interrupt_saves(const Generator& g) {
  const CurrentFunction& f = g.function;
  SavedRegisters s;
  s.c_x = saved_bytes(f.gen_flags, GEN_C_X_EXTENSION, GEN_C_X);
  s.c_y = saved_bytes(f.gen_flags, GEN_C_Y_EXTENSION, GEN_C_Y);
  bool lreg_written = (f.intact_registers & SET_C_LREG) == 0;
  if (lreg_written || (f.flags & SYM_SVLREG) != 0) s.c_lreg = 4;
  return s;
}

void note_saved(Generator& g, const SavedRegisters& s) {
  if (s.c_x != 0) g.run.pseudo_registers_used |= PSEUDO_C_X;
  if (s.c_y != 0) g.run.pseudo_registers_used |= PSEUDO_C_Y;
  if (s.c_lreg != 0) g.run.pseudo_registers_used |= PSEUDO_C_LREG;
}

std::string number(std::int64_t value) { return std::to_string(value); }

class FrameBuilder {
 public:
  explicit FrameBuilder(Generator& g) : g_(g), f_(g.function), frame_(-f_.frame_low) {}

  void run() {
    bool interrupt = (f_.flags & SYM_INTERRUPT) != 0;
    section_crossing();
    SavedRegisters saves;
    if (interrupt) {
      if ((f_.flags & SYM_NODEP) != 0) f_.gen_flags &= static_cast<std::uint16_t>(~GEN_CALLS);
      saves = interrupt_saves(g_);
      static_args_ = f_.arg_size;
      if (f_.nostack) f_.arg_size += static_cast<std::uint32_t>(saves.total());
    }
    if (g_.options.split_sections) g_.sections.current = -1;
    switch_section(g_, SECTION_TEXT);
    if (f_.nostack) static_frame(interrupt);
    if ((f_.gen_flags & (GEN_C_X | GEN_C_X_EXTENSION)) != 0) g_.run.pseudo_registers_used |= PSEUDO_C_X;
    if ((f_.gen_flags & (GEN_C_Y | GEN_C_Y_EXTENSION)) != 0) g_.run.pseudo_registers_used |= PSEUDO_C_Y;

    asm_printf(g_, "%p:;", {g_.run.function_name});
    if (!g_.options.no_optimizer) asm_printf(g_, "FL:;");
    entry_records();

    if (interrupt) interrupt_prologue(saves);
    else if (f_.nostack) nostack_prologue();
    else ordinary_prologue();

    if (g_.run.debug_level == 1 && g_.options.line_information == 0)
      asm_printf(g_, "%E\"%p:-%l.%l\";", {g_.code.debug_name, frame_, stack_bytes_});
    if (!f_.nostack)
      asm_printf(g_, " .dcall \"%u,%u%p%p\";",
                 {stack_bytes_ + 2, f_.arg_size, interrupt ? verbatim(";") : std::string(","), g_.run.function_name});
  }

 private:
  void section_crossing() {
    bool crosses = (f_.flags & SYM_CROSS) != 0 ||
                   (!g_.options.no_cross && (f_.flags & SYM_FAR) != 0 && (f_.gen_flags & GEN_CONST_CASE_TABLE) == 0);
    if (!crosses && !g_.run.scross_off) {
      asm_printf(g_, " scross off;");
      g_.run.scross_off = true;
    } else if (crosses && g_.run.scross_off) {
      asm_printf(g_, " scross on;");
      g_.run.scross_off = false;
    }
  }

  // The static frame of a @nostack function: left to the linker as an
  // external, or with @noshare allocated here in the bss section (locals
  // below its label, arguments above).
  void static_frame(bool interrupt) {
    if (frame_ == 0 && f_.arg_size == 0 && f_.first_arg_class == 0 && !interrupt) return;
    const std::string& name = f_.static_frame_name;
    std::int64_t args = static_cast<std::int64_t>(f_.arg_size) + f_.first_arg_class;
    if ((f_.flags & SYM_NOSHARE) == 0) {
      asm_printf(g_, " .dcall \"%u,%u%p%p\";", {frame_, args, interrupt ? verbatim(";") : std::string(","), name});
      asm_printf(g_, " xref %p;", {name});
      g_.sections.current = 0;
    } else {
      switch_section(g_, SECTION_BSS);
      if (frame_ != 0) asm_printf(g_, " ds.b %l;", {frame_});
      asm_printf(g_, "%p:;", {name});
      if (args != 0) asm_printf(g_, " ds.b %l;", {args});
      if (name.front() != '>') asm_printf(g_, " xdef %p;", {name});
      switch_section(g_, SECTION_TEXT);
    }
    frame_ = 0;
  }

  void entry_records() {
    const RunState& run = g_.run;
    const Options& o = g_.options;
    if (o.line_information == 0 && run.debug_level == 1) {
      asm_printf(g_, "%J\"%p:%p%u-%u\";",
                 {g_.code.debug_name, (f_.flags & SYM_FAR) != 0 ? "+" : "", f_.first_line, run.line});
    } else if (o.line_information != 0) {
      std::string place = o.line_information == 1 ? run.plain_name : g_.declarations.file_name;
      asm_printf(g_, "%I\"%p:%u-%u\";", {verbatim(place), f_.first_line, f_.brace_line});
    }
  }

  void ordinary_prologue() {
    std::uint16_t& flags = f_.gen_flags;
    if (g_.options.check_stack) {
      asm_printf(g_, " ldw y,#%l;", {frame_});
      emit_runtime_call(g_, "check");
      asm_printf(g_, ";");
    }
    if ((flags & GEN_FRAME_USED) == 0) frame_ = 0;
    std::int32_t arriving = f_.first_arg_class_read;
    bool from_register = arriving != 0 && (flags & GEN_ARG_IN_REGISTER) != 0;
    if (from_register && frame_ > SP_STEPS_LIMIT) flags |= GEN_ARG_IN_FRAME;
    if ((flags & GEN_ARG_IN_FRAME) == 0) f_.first_arg_class = 0;
    switch (f_.first_arg_class) {
      case 3:
        asm_printf(g_, " pushw x; push c~x;");
        g_.run.pseudo_registers_used |= PSEUDO_C_X;
        break;
      case 2: asm_printf(g_, " pushw x;"); break;
      case 1: asm_printf(g_, " push a;"); break;
      default: break;
    }
    if (frame_ != 0) {
      unsigned free = FREE_A | FREE_X;
      if (from_register) free = arriving == 1 ? FREE_X : FREE_A;
      asm_printf(g_, stack_adjust_text(g_, -frame_, free) + ";");
    }
    if ((flags & (GEN_ARG_IN_FRAME | GEN_FRAME_USED)) != 0) asm_printf(g_, "OFST: set %i;", {frame_});
    stack_bytes_ = frame_ + f_.first_arg_class;

    std::string release = stack_adjust_text(g_, stack_bytes_, result_free());
    const char* ret = (f_.flags & SYM_FAR) != 0 ? " retf;" : " ret;";
    g_.code.epilogue = release.empty() ? std::string(ret) : release + ";" + ret;
    if (stack_bytes_ < SHORT_RELEASE) g_.code.epilogue_size = static_cast<std::uint32_t>(stack_bytes_) + 1;
    else g_.code.epilogue_size = (result_free() & FREE_A) != 0 ? LONG_RELEASE_SIZE : LONG_RELEASE_KEEP_A_SIZE;
  }

  // What the epilogue may destroy besides the result's register.
  unsigned result_free() const {
    switch (f_.result_registers) {
      case 0: return FREE_A | FREE_X;
      case TYPE_FAR_POINTER: return FREE_A;
      case TYPE_BIT:
      case TYPE_CHAR:
      case TYPE_UCHAR:
      case TYPE_BITS8: return FREE_X;
      default: return FREE_A;
    }
  }

  // A @nostack function has no stack frame: a first argument that must
  // leave its register goes into the static frame.
  void nostack_prologue() {
    g_.code.epilogue = (f_.flags & SYM_FAR) != 0 ? " retf;" : " ret;";
    g_.code.epilogue_size = 1;
    if (f_.first_arg_class == 0 || (f_.gen_flags & GEN_ARG_IN_FRAME) == 0) return;
    const std::string& name = f_.static_frame_name;
    switch (f_.first_arg_class) {
      case 1: asm_printf(g_, " ld %p,a;", {name}); break;
      case 2: asm_printf(g_, " ldw %p,x;", {name}); break;
      default:
        asm_printf(g_, " ldw %p+1,x; mov %p,c~x;", {name, name});
        g_.run.pseudo_registers_used |= PSEUDO_C_X;
        break;
    }
  }

  void interrupt_prologue(const SavedRegisters& saves) {
    std::uint16_t flags = f_.gen_flags;
    if (!g_.options.no_divide_protection && (flags & (GEN_DIVIDES | GEN_CALLS)) != 0 &&
        (f_.flags & SYM_NOPRD) == 0)
      asm_printf(g_, " push cc; pop a; and a,#191; push a; pop cc;");
    note_saved(g_, saves);
    std::uint32_t size = 1;
    std::string restore;
    if (!f_.nostack) {
      if ((flags & (GEN_ARG_IN_FRAME | GEN_FRAME_USED)) != 0) asm_printf(g_, "OFST: set %i;", {frame_});
      // Saved in the order c_x, c_y, c_lreg; restored the other way round.
      std::array<std::string, 3> restores;
      const std::array<std::pair<std::string_view, std::int32_t>, 2> words{{{"c~x", saves.c_x}, {"c~y", saves.c_y}}};
      for (std::size_t i = 0; i < words.size(); ++i) {
        auto [reg, bytes] = words[i];
        if (bytes == 0) continue;
        std::string r(reg);
        if (bytes == 3) asm_printf(g_, " push %p+2;", {r});
        asm_printf(g_, " ldw x,%p; pushw x;", {r});
        restores[i] = " popw x; ldw " + r + ",x;";
        size += RESTORE_WORD_SIZE;
        if (bytes == 3) {
          restores[i] += " pop " + r + "+2;";
          size += RESTORE_WORD_SIZE;
        }
      }
      if (saves.c_lreg != 0) {
        asm_printf(g_, " ldw x,c~lreg+2; pushw x; ldw x,c~lreg; pushw x;");
        restores[2] = " popw x; ldw c~lreg,x; popw x; ldw c~lreg+2,x;";
        size += RESTORE_LONG_SIZE;
      }
      if (frame_ != 0) asm_printf(g_, stack_adjust_text(g_, -frame_, FREE_A | FREE_X) + ";");
      // An empty frame releases nothing and writes no line for it.
      std::string release = stack_adjust_text(g_, frame_, FREE_A);
      if (!release.empty()) restore = release + ";";
      for (auto it = restores.rbegin(); it != restores.rend(); ++it) restore += *it;
      stack_bytes_ = frame_ + saves.total() + INTERRUPT_FRAME_EXTRA;
    } else {
      // The registers are copied byte by byte into the static frame, above
      // what its arguments take.
      std::int64_t offset = static_cast<std::int64_t>(static_args_) + f_.first_arg_class;
      const std::array<std::pair<std::string_view, std::int32_t>, 3> regs{
          {{"c~x", saves.c_x}, {"c~y", saves.c_y}, {"c~lreg", saves.c_lreg}}};
      const std::string& name = f_.static_frame_name;
      for (auto [reg, bytes] : regs) {
        for (std::int32_t i = 0; i < bytes; ++i, ++offset) {
          std::string byte = std::string(reg) + (i == 0 ? "" : "+" + number(i));
          asm_printf(g_, " ld a,%p; ld %p+%l,a;", {byte, name, offset});
          restore += " ld a," + name + "+" + number(offset) + "; ld " + byte + ",a;";
          size += COPY_BYTE_SIZE;
        }
      }
      stack_bytes_ = frame_ + INTERRUPT_FRAME_EXTRA;
    }
    g_.code.epilogue = restore + " iret;";
    g_.code.epilogue_size = size;
  }

  Generator& g_;
  CurrentFunction& f_;
  std::int32_t frame_;            // N
  std::int32_t stack_bytes_ = 0;  // R: the bytes between SP and the return address
  std::uint32_t static_args_ = 0; // argument bytes of the static frame before the saves
};

}  // namespace

std::string stack_adjust_text(Generator& g, std::int32_t n, unsigned free) {
  g.function.push_depth -= n;
  bool x_free = (free & FREE_X) != 0;
  switch (n) {
    case 0: return {};
    case 1: return (free & FREE_A) != 0 ? " pop a" : " addw sp,#1";
    case 2: return x_free ? " popw x" : " addw sp,#2";
    case -1: return " push a";
    case -2: return " pushw x";
    default: break;
  }
  bool allocate = n < 0;
  std::int64_t amount = allocate ? -static_cast<std::int64_t>(n) : n;
  std::string_view op = allocate ? "subw" : "addw";
  if (x_free && amount > SP_STEPS_LIMIT)
    return " ldw x,sp; " + std::string(op) + " x,#" + number(amount) + "; ldw sp,x";
  std::string text;
  for (; amount > SP_STEP; amount -= SP_STEP) text += " " + std::string(op) + " sp,#" + number(SP_STEP) + ";";
  return text + " " + std::string(op) + " sp,#" + number(amount);
}

void gen_function_frame(Generator& g) { FrameBuilder(g).run(); }

}  // namespace codegen
