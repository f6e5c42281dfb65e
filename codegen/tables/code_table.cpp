// The code table as data: 15 row lists (674 rows) and the 29 operators that
// use them. Each list runs from the most specific and cheapest code to the
// most general, because the first row that fits wins.
//
// Row columns: left pattern, right pattern, flags, then the template (plain
// row), the handler index and its parameter text (special row), or the count
// of rows a guard passes over. An `implied` row has an empty template: once
// the operands are where its patterns want them, nothing is left to do.
//
// Operand conventions the templates rely on: memory is big-endian (an int's
// high byte at +0, a long's most significant byte at +0); XA holds a 16-bit
// value with its high byte in XL and its low byte in A; a far pointer in X
// or Y has its page byte in c_x or c_y; c_lreg holds a long or float most
// significant byte first. Rows flagged ROW_SETS_FLAGS end with an
// instruction whose N and Z describe the whole result (push, pop and exg
// leave the flags alone).
#include "codegen/tables/code_table.h"

#include "codegen/trees/tree_node.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// ---------------------------------------------------------------------------
// Row makers.
constexpr CodeRow row(std::uint8_t left, std::uint8_t right, std::uint8_t flags, TemplateText text) {
  return {left, right, flags, NO_HANDLER, text};
}
constexpr CodeRow implied(std::uint8_t left, std::uint8_t right, std::uint8_t flags) {
  return {left, right, flags, NO_HANDLER, TemplateText{}};
}
constexpr CodeRow special(std::uint8_t left, std::uint8_t right, std::uint8_t flags, std::uint8_t handler,
                          TemplateText parameter = {}) {
  return {left, right, flags, handler, parameter};
}
constexpr CodeRow guard(std::uint8_t left, std::uint8_t right, std::uint8_t flags, std::uint8_t count) {
  return {left, right, flags, static_cast<std::uint8_t>(GUARD_ROW | count), TemplateText{}};
}

// ---------------------------------------------------------------------------
// Rules that generate the templates of row families.

constexpr TemplateText number(int value) {
  char digits[12] = {};
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  TemplateText text;
  while (n > 0) text.chars[text.size++] = digits[--n];
  return text;
}

// One step n times, the steps separated by ";".
constexpr TemplateText repeat(const TemplateText& step, int n) {
  TemplateText text;
  for (int i = 0; i < n; ++i) text = i == 0 ? step : text + ";" + step;
  return text;
}

// A byte (the operand letter, or "a") shifted left by n. From 4 on, swap and
// a mask are shorter; by 7 only bit 0 survives, rotated through the carry.
constexpr TemplateText byte_shift_left(const char* op, int n) {
  TemplateText o(op);
  switch (n) {
    case 4: return TemplateText("Z2B") + o + ";N1#I240";
    case 5: return TemplateText("Z2B") + o + ";D4B" + o + ";N1#I224";
    case 6: return TemplateText("Z2B") + o + ";D4B" + o + ";D4B" + o + ";N1#I192";
    case 7: return TemplateText("D3B") + o + ";QB" + o + ";D3B" + o;
    default: return repeat(TemplateText("D4B") + o, n);
  }
}

// An unsigned byte shifted right by n, by the same means.
constexpr TemplateText byte_shift_right(const char* op, int n) {
  TemplateText o(op);
  switch (n) {
    case 4: return TemplateText("Z2B") + o + ";N1#I15";
    case 5: return TemplateText("Z2B") + o + ";D2B" + o + ";N1#I7";
    case 6: return TemplateText("Z2B") + o + ";D2B" + o + ";D2B" + o + ";N1#I3";
    case 7: return TemplateText("D4B") + o + ";QB" + o + ";D5B" + o;
    default: return repeat(TemplateText("D2B") + o, n);
  }
}

// A word operation on XA done in X: rlwa makes X the value; pushw, pop, exg
// and pop bring it back to XA without touching the flags it left.
constexpr TemplateText xa_word_op(const TemplateText& ops) { return TemplateText("Alx,a;") + ops + ";PWx;E a;ABa,xl;E a"; }

// XA times 2^(8+k): the low byte, shifted, becomes the high byte; the zero
// low byte comes from the stack so that the flags of the shift stay.
constexpr TemplateText xa_times_256(int k) { return byte_shift_left("a", k) + ";MBxl,a;PB#0I;E a"; }

// Unsigned XA shifted right by 8+k: the high byte, shifted, becomes the low.
constexpr TemplateText xa_unsigned_right_8(int k) {
  TemplateText text("MBa,xl;QWx");
  return k == 0 ? text : text + ";" + byte_shift_right("a", k);
}

// Signed XA shifted right by 8+k: XL takes the sign, A the shifted high byte.
constexpr TemplateText signed_xa_right_8(int k) {
  TemplateText text("MBa,xl;QWx;Z1Ba; jrpl T;F4Wx");
  return k == 0 ? text : text + ";T:" + repeat("D1Ba", k);
}

// XA shifted left by 8+k.
constexpr TemplateText xa_shift_left_8(int k) {
  TemplateText text("MBxl,a;QBa");
  return k == 0 ? text : byte_shift_left("a", k) + ";" + text;
}

// X or Y shifted left by 8+k: rlwa with a zero A, or (A kept) rlwa, clr and
// exg, then single shifts.
constexpr TemplateText word_shift_left_8(int k, bool with_a) {
  TemplateText text(with_a ? "QBa;AlL,a" : "AlL,a;QBa;ABa,Ll");
  for (int i = 0; i < k; ++i) text = text + ";D4WL";
  return text;
}

// Unsigned X or Y shifted right by 8+k: rrwa with a zero A (A saved on the
// stack when it is not ours).
constexpr TemplateText word_right_8(int k, bool with_a) {
  TemplateText text(with_a ? "QBa;ArL,a" : "P a;QBa;ArL,a");
  for (int i = 0; i < k; ++i) text = text + ";D2WL";
  return with_a ? text : text + ";E a";
}

// Signed X or Y shifted right by 8+k: the sign of the high byte spread into
// A, and rrwa moves the high byte down and the sign in above it.
constexpr TemplateText signed_word_right_8(int k, bool with_a) {
  TemplateText text(with_a ? "MBa,Lh;D4Ba;QBa; sbc a,#I0;ArL,a" : "P a;MBa,Lh;D4Ba;QBa; sbc a,#I0;ArL,a");
  for (int i = 0; i < k; ++i) text = text + ";D1WL";
  return with_a ? text : text + ";E a";
}

// An int in memory shifted left by 8+k, through A.
constexpr TemplateText memory_shift_left_8(int k) {
  TemplateText text("MBa,VL;");
  if (k != 0) text = text + byte_shift_left("a", k) + ";";
  return text + "MBHL,a;QBVL";
}

// An unsigned int in memory shifted right by 8+k, through A.
constexpr TemplateText memory_right_8(int k) {
  TemplateText text("MBa,HL;");
  if (k != 0) text = text + byte_shift_right("a", k) + ";";
  return text + "MBVL,a;QBHL";
}

// A signed int in memory shifted right by 8+k; the sign comes from A's top
// bit through the carry.
constexpr TemplateText signed_memory_right_8(int k) {
  TemplateText text("MBa,HL;");
  if (k != 0) text = text + repeat("D1Ba", k) + ";";
  return text + "MBVL,a;D4Ba;QBa; sbc a,#I0;MBHL,a";
}

// A long in memory (or c_lreg) shifted right unsigned by n in a counted loop.
constexpr TemplateText long_right_loop(int n) {
  return TemplateText("M a,#I") + number(n) + ";T:D2 HL;D3 VL;D3 UHL;D3 UVL;F4 a; jrne T";
}

// A count in memory into X; ldw x,(n,y) does not exist, so a count indexed
// by Y goes through X.
constexpr const char* COUNT_INTO_X = "?JMWx,y;MWx,%R?MWx,R?";

// A shift by a count known only at run time: setup loads or tests the count
// (a count of 0 skips the loop), body shifts once, step counts down.
constexpr TemplateText count_loop(const char* setup, const char* body, const char* step) {
  return TemplateText(setup) + "; jreq $$;T:" + body + ";" + step + "; jrne T";
}

// XA plus or minus a word (constant or memory): low byte, then the high
// byte with the carry, exchanged into A and back (exg keeps the carry).
constexpr TemplateText xa_with_word(const char* op, const char* carry_op) {
  return TemplateText(op) + "Ba,VR;ABa,xl;" + carry_op + " a,HR;ABa,xl";
}

// A far pointer in memory (page, high, low) plus or minus a constant, byte
// by byte from the lowest, A saved around the code when it is not free.
constexpr TemplateText far_memory_with_constant(const char* op, const char* carry_op) {
  return TemplateText("?8?P a;?MBa,UL;") + op + "Ba,VR;MBUL,a;MBa,VL;" + carry_op + " a,HR;MBVL,a;MBa,L;" + carry_op +
         " a,SVR;MBL,a?8?;E a?";
}

// and (N1), exclusive or (N4), or (N3) of A with a byte operand.
constexpr TemplateText logic_a(const char* digit, const char* operand) {
  return TemplateText("N") + digit + "BB" + operand;
}

// A 16-bit register value (XA, or X or Y) combined with a word constant or
// memory operand, byte by byte. X or Y goes through A without a push: rrwa
// brings the low byte into A and parks A in the high half, exg swaps in the
// high byte, and rlwa puts the halves back and returns A as it was.
constexpr TemplateText logic_word_register(const char* digit) {
  TemplateText n = TemplateText("N") + digit + "BB";
  return TemplateText("?2ABa,xl;") + n + "HR;ABa,xl;" + n + "VR?ArL,a;" + n + "VR;ABa,Ll;" + n + "HR;ABa,Ll;AlL,a?";
}

// An int in memory combined with a 16-bit register value (XA, X or Y).
constexpr TemplateText logic_word_memory(const char* digit) {
  TemplateText n = TemplateText("N") + digit + "BB";
  return TemplateText("?3") + n + "VL;MBVL,a;MBa,xl;" + n + "HL;MBHL,a?MBa,Rl;" + n + "VL;MBVL,a;MBa,Rh;" + n +
         "HL;MBHL,a?";
}

// A long in memory plus or minus a 16-bit constant in X, with -i: the low
// word, then the high word when the carry says so. X takes a copy of a
// pointer in Y first, since X cannot be loaded through Y.
constexpr TemplateText long_plus_word(const char* op, const char* step) {
  return TemplateText("?H?MWx,y;?MWx,U%L;") + op + "Wx,R;MWUL,x; jrnc T;?H?MWx,y;?MWx,%L;" + step + "Wx;MWL,x";
}

// A run-time call that writes A, with A kept on the stack when it is not
// free.
constexpr TemplateText keeping_a(const char* routine) {
  return TemplateText("?8K") + routine + "?P a;K" + routine + ";E a?";
}

// An int in X or Y converted to a float in c_lreg: the routine takes XA and
// writes A and X, so A is kept when not free, and a value in Y is exchanged
// into X and back, which keeps X.
constexpr TemplateText int_to_float(const char* routine) {
  return TemplateText("?8?P a;??1?AWx,y;?Arx,a;K") + routine + "?1?;AWx,y??8?;E a?";
}

// X or Y times a small constant by shifts and adds of the value saved on
// the stack: steps are 's' (shift left), 'a' (add the value) and 'u'
// (subtract it). No register but the operand's is written, and the last
// step's N and Z describe the product (addw sp keeps the flags). The push
// and the drop are written out so that the push depth of the statement
// does not move; a Y operand takes one prefix byte more per push and shift.
constexpr TemplateText word_times_constant(const char* steps) {
  TemplateText text(" pushw WWL");
  int y_extra = 1;
  for (const char* s = steps; *s != '\0'; ++s) {
    if (*s == 's') {
      text = text + ";D4WL";
      ++y_extra;
    } else {
      text = text + (*s == 'a' ? ";F1WL,(1,sp)II" : ";F2WL,(1,sp)II");
    }
  }
  text = text + "; addw sp,#2I?I?";
  for (int i = 0; i < y_extra; ++i) text = text + "I";
  return text + "?";
}

// A long in memory tested for zero: its four bytes or-ed in A.
constexpr TemplateText long_or_bytes() { return "MBa,L;N3BBVL;N3BBUL;N3BBUVL"; }

// ---------------------------------------------------------------------------
// The row lists.

// multiply (35 rows)
inline constexpr auto MULTIPLY_ROWS = std::to_array<CodeRow>({
    row(0x42, 0x02, 0x04, byte_shift_left("L", 1)),
    row(0x42, 0x04, 0x04, byte_shift_left("L", 2)),
    row(0x42, 0x08, 0x04, byte_shift_left("L", 3)),
    row(0x42, 0x2f, 0x04, "Z2 a;N1#I240"),
    row(0x42, 0xa2, 0x08, "?1P a;MBa,R;MBxl,a;E a?MBxl,a;MBa,R?; mul x,a;MBa,xl"),
    row(0x82, 0x02, 0x04, byte_shift_left("L", 1)),
    row(0x82, 0x04, 0x04, byte_shift_left("L", 2)),
    row(0x42, 0x55, 0x00, " mul R,a;MBa,Rl"),
    row(0x42, 0xa5, 0x08, "MBxl,a;MBa,VR; mul x,a;MBa,xl"),
    row(0x82, 0x55, 0x05, "MBa,L; mul R,a;MBa,Rl;MBL,a"),
    row(0x55, 0x02, 0x04, repeat("D4WL", 1)),
    row(0x55, 0x04, 0x04, repeat("D4WL", 2)),
    row(0x45, 0x23, 0x00, "MBxl,a;QBa"),
    row(0x45, 0x24, 0x04, xa_times_256(1)),
    row(0x45, 0x25, 0x04, xa_times_256(2)),
    row(0x45, 0x26, 0x04, xa_times_256(3)),
    // X or Y times a small constant in line (no c_imul call).
    row(0x55, 0x03, 0x04, word_times_constant("sa")),
    row(0x55, 0x05, 0x04, word_times_constant("ssa")),
    row(0x55, 0x06, 0x04, word_times_constant("sas")),
    row(0x55, 0x07, 0x04, word_times_constant("sssu")),
    row(0x55, 0x08, 0x04, repeat("D4WL", 3)),
    row(0x55, 0x28, 0x04, word_times_constant("sssa")),
    row(0x55, 0x29, 0x04, word_times_constant("ssas")),
    row(0x55, 0x2a, 0x04, word_times_constant("ssasa")),
    row(0x55, 0x2b, 0x04, word_times_constant("sass")),
    row(0x55, 0x2c, 0x04, word_times_constant("sassa")),
    row(0x55, 0x2d, 0x04, word_times_constant("sssus")),
    row(0x55, 0x2e, 0x04, word_times_constant("ssssu")),
    row(0x55, 0x2f, 0x04, repeat("D4WL", 4)),
    row(0x55, 0x55, 0x00, "!?IKimul?Kimul;AWx,y?"),
    row(0x48, 0x0d, 0x01, "MBa,R;Ksmul"),
    special(0x48, 0x98, 0x80, 17, "!flmul"),
    special(0x98, 0x48, 0x80, 17, "!flgmul"),
    special(0x49, 0x99, 0x80, 17, "!ffmul"),
    special(0x99, 0x49, 0x80, 17, "!ffgmul"),
});

// A char in A divided by a char operand of the same signedness (memory or
// constant) in 8 bits: the dividend widened into X, the divisor in A, then
// div (unsigned) or c_sdivx (signed); both leave the quotient in X and the
// remainder in A. A divisor reached through X is read first, the dividend
// kept on the stack meanwhile.
constexpr TemplateText char_by_char(bool is_signed, bool remainder) {
  TemplateText divisor_first("P a;MBa,R;QWx;MBxl,a;E a;ABa,xl");
  TemplateText text = is_signed ? "?1" + divisor_first + ";P a;MBa,xl;??QWx;Z1Ba; jrpl T;F4Wx;T:MBxl,a;?1E a?MBa,R?;Ksdivx"
                                : "?1" + divisor_first + "?QWx;MBxl,a;MBa,R?;DVx,a";
  return remainder ? text : text + ";MBa,xl";
}

// A signed char (mode "B") or int (mode "W") divided by 2^n: a negative
// dividend is biased by 2^n - 1 first, so that the arithmetic shifts round
// toward zero as C divides.
constexpr TemplateText signed_by_power_of_two(const char* mode, int n) {
  TemplateText m(mode);
  TemplateText bias = n == 1 ? TemplateText("F3") + m + "L" : TemplateText("F1") + m + "L,#" + number((1 << n) - 1) + "I";
  if (m.view() == "W" && n != 1) bias = bias + "I";
  return TemplateText("Z1") + m + "L; jrpl T;" + bias + ";T:" + repeat(TemplateText("D1") + m + "L", n);
}

// divide (36 rows)
inline constexpr auto DIVIDE_ROWS = std::to_array<CodeRow>({
    row(0x41, 0x02, 0x04, signed_by_power_of_two("B", 1)),
    row(0x41, 0x04, 0x04, signed_by_power_of_two("B", 2)),
    row(0x41, 0xa1, 0x08, char_by_char(true, false)),
    special(0x41, 0x53, 0x80, 14, "div"),
    row(0x42, 0x02, 0x04, byte_shift_right("L", 1)),
    row(0x42, 0x04, 0x04, byte_shift_right("L", 2)),
    row(0x42, 0x08, 0x04, byte_shift_right("L", 3)),
    row(0x42, 0x2f, 0x04, byte_shift_right("L", 4)),
    row(0x42, 0xa2, 0x08, char_by_char(false, false)),
    special(0x42, 0x55, 0x80, 14, "udv"),
    // Signed ints by 2, 4, 8 and 16 in line (no c_sdivx call).
    row(0x53, 0x02, 0x04, signed_by_power_of_two("W", 1)),
    row(0x53, 0x04, 0x04, signed_by_power_of_two("W", 2)),
    row(0x53, 0x08, 0x04, signed_by_power_of_two("W", 3)),
    row(0x53, 0x2f, 0x04, signed_by_power_of_two("W", 4)),
    row(0x53, 0x41, 0x00, "?IKsdivx?Ksdivy?"),
    row(0x53, 0x53, 0x00, "?IKidiv?AWx,y;Kidiv;AWx,y?"),
    row(0x55, 0x02, 0x04, repeat("D2WL", 1)),
    row(0x45, 0x02, 0x04, xa_word_op(repeat("D2Wx", 1))),
    row(0x55, 0x04, 0x04, repeat("D2WL", 2)),
    row(0x45, 0x04, 0x04, xa_word_op(repeat("D2Wx", 2))),
    row(0x55, 0x08, 0x04, repeat("D2WL", 3)),
    row(0x45, 0x23, 0x00, xa_unsigned_right_8(0)),
    row(0x45, 0x24, 0x04, xa_unsigned_right_8(1)),
    row(0x45, 0x25, 0x04, xa_unsigned_right_8(2)),
    row(0x45, 0x26, 0x04, xa_unsigned_right_8(3)),
    guard(0x55, 0x41, 0x80, 1),
    row(0x55, 0x42, 0x00, "DVL,a"),
    row(0x55, 0x55, 0x00, "?IDWx,y?AWx,y;DWx,y;AWx,y?"),
    special(0x46, 0x96, 0x80, 17, "!fldiv"),
    row(0x78, 0x02, 0x00, "D2 L;D3 VL;D3 UL;D3 UVL"),
    row(0x78, 0x04, 0x01, "M a,#I2;T:D2 HL;D3 VL;D3 UHL;D3 UVL;F4 a; jrne T"),
    row(0x78, 0x08, 0x01, long_right_loop(3)),
    row(0x78, 0x2f, 0x01, long_right_loop(4)),
    special(0x48, 0x98, 0x80, 17, "!fludv"),
    special(0x49, 0x99, 0x80, 17, "!ffdiv"),
    special(0x99, 0x49, 0x80, 17, "!ffgdiv"),
});

// remainder (19 rows)
inline constexpr auto REMAINDER_ROWS = std::to_array<CodeRow>({
    row(0x41, 0xa1, 0x08, char_by_char(true, true)),
    special(0x41, 0x53, 0x80, 14, "mod"),
    row(0x42, 0x02, 0x04, "N1#I" + number(1)),
    row(0x42, 0x04, 0x04, "N1#I3"),
    row(0x42, 0x08, 0x04, "N1#I" + number(7)),
    row(0x42, 0x2f, 0x04, "N1#I" + number(15)),
    row(0x42, 0xa2, 0x08, char_by_char(false, true)),
    special(0x42, 0x55, 0x80, 14, "umd"),
    row(0x53, 0x41, 0x00, "?IKsmodx?Ksmody?"),
    row(0x53, 0x53, 0x00, "?IKidiv;AWx,y?AWx,y;Kidiv?"),
    row(0x45, 0x02, 0x04, "QWx;N1#I" + number(1)),
    row(0x45, 0x04, 0x04, "QWx;N1#I" + number(3)),
    row(0x45, 0x08, 0x04, "QWx;N1#I" + number(7)),
    row(0x45, 0x2f, 0x04, "QWx;N1#I" + number(15)),
    guard(0x55, 0x41, 0x80, 1),
    row(0x55, 0x42, 0x00, "DVL,a;QWL;MBLl,a"),
    row(0x55, 0x55, 0x00, "?IDWx,y;AWx,y?AWx,y;DWx,y?"),
    special(0x46, 0x96, 0x80, 17, "!flmod"),
    special(0x48, 0x98, 0x80, 17, "!flumd"),
});

// add (64 rows)
inline constexpr auto ADD_ROWS = std::to_array<CodeRow>({
    implied(0x8f, 0x00, 0x00),  // a bit plus 0
    // A bit plus c is set unless c is -1 (a 16-bit -1: low and high byte
    // 0xFF), which flips it; past the bset the rest is never reached.
    row(0x8f, 0x0f, 0x00, "?9 bsetBL; jra $$;???4 bcplBL? bsetBL?"),
    special(0x8d, 0x0f, 0x81, 6, "3"),
    row(0x42, 0x01, 0x00, "F3BL"),
    row(0x82, 0x01, 0x00, "F3BL"),
    row(0x42, 0x09, 0x00, "F4BL"),
    row(0x82, 0x09, 0x00, "F4BL"),
    row(0x42, 0x0f, 0x00, "F1BL,R"),
    row(0x42, 0xa2, 0x00, "F1BL,R"),
    row(0x82, 0x02, 0x04, "F3BL;F3BL"),
    row(0x82, 0x41, 0x05, "F1Ba,L;MBL,a"),
    row(0x82, 0xa1, 0x05, "MBa,L;F1Ba,R;MBL,a"),
    guard(0xe2, 0x41, 0x82, 1),
    row(0xe2, 0x41, 0x05, "MBHVGL,L;F1Ba,[HL.w];MB[HL.w],a"),
    row(0x82, 0x42, 0x05, "F1Ba,L;MBL,a"),
    row(0x82, 0xa2, 0x05, "MBa,L;F1Ba,R;MBL,a"),
    guard(0xe2, 0x42, 0x82, 1),
    row(0xe2, 0x42, 0x05, "MBHVGL,L;F1Ba,[HL.w];MB[HL.w],a"),
    row(0x55, 0x01, 0x04, repeat("F3WL", 1)),
    row(0x55, 0x02, 0x04, repeat("F3WL", 2)),
    row(0x45, 0x01, 0x00, "F3Ba; jrne T;F3Wx"),
    row(0x85, 0x01, 0x00, "F3 VL; jrne T;F3 HL"),
    row(0x55, 0x0f, 0x04, "F1WL,R"),
    row(0x55, 0x35, 0x04, "F1WL,R"),
    row(0x45, 0x0d, 0x00, "F1Ba,R; jrnc T;F3Wx"),
    row(0x85, 0x0d, 0x01, "MBa,VL;F1Ba,R;MBVL,a; jrnc T;F3 HL"),
    row(0x45, 0x0f, 0x00, xa_with_word("F1", " adc")),
    row(0x85, 0x0e, 0x01, "MBa,L;F1Ba,HR;MBL,a"),
    special(0x85, 0x0f, 0x8c, 11, "F1"),
    guard(0x45, 0xa1, 0x80, 3),
    guard(0x85, 0x41, 0x81, 2),
    row(0x45, 0xa2, 0x00, "F1Ba,R; jrnc T;F3Wx"),
    row(0x85, 0x42, 0x01, "F1Ba,VL;MBVL,a; jrnc T;F3 HL"),
    special(0x55, 0xa5, 0x84, 11, "F1"),
    row(0x45, 0xa5, 0x00, xa_with_word("F1", " adc")),
    special(0x85, 0x55, 0x84, 11, "F1"),
    row(0x5c, 0x01, 0x00, "F3WL; jrne T;F3 YL"),
    row(0xcc, 0x01, 0x00, "F3 UL; jrne T;F3 VL; jrne T;F3 L"),
    row(0x5c, 0x0a, 0x00, "F1WL,R; jrnc T;F3 YL"),
    special(0x9c, 0x0d, 0x81, 17, "Rfpgadc"),
    row(0x5c, 0x0f, 0x00, "?8?P a;?F1WL,R;M a,HL; adc a,SVR;M WWHL,a?8?;E a?"),
    row(0x8c, 0x0f, 0x00, far_memory_with_constant("F1", " adc")),
    // A second copy of the pair above: never reached (the first copy matches
    // first), kept so that the list keeps its length.
    row(0x5c, 0x0a, 0x00, "F1WL,R; jrnc T;F3 YL"),
    special(0x9c, 0x0d, 0x81, 17, "Rfpgadc"),
    guard(0x5c, 0xa1, 0x80, 5),
    guard(0x9c, 0x41, 0x80, 4),
    row(0x5c, 0xa2, 0x00, "?8?P a;?ABa,Ll;F1Ba,R;ABa,Ll; jrnc T;F1WL,#256; jrnc T;F3 YL;T:?8?E a?"),
    special(0x9c, 0x42, 0x80, 17, "Rfpgadc"),
    guard(0x5c, 0xa3, 0x80, 1),
    special(0x5c, 0xa5, 0x80, 15, "F1"),
    special(0x5c, 0x68, 0x80, 15, "F1"),
    special(0x9c, 0x48, 0x80, 17, "fpgadd"),
    row(0x78, 0x01, 0x10, "F3 UVL; jrne T;F3 UL; jrne T;F3 VL; jrne T;F3 L"),
    // ldw x,(n,y) does not exist: a long indexed by Y is read through X
    // (X is free for this row), written back through Y.
    row(0x78, 0x0a, 0x18, long_plus_word("F1", "F3")),
    row(0x48, 0x0d, 0x01, "MBa,R;Kladc"),
    special(0x98, 0x0d, 0x81, 17, "Rflgadc"),
    guard(0x48, 0x41, 0x80, 3),
    guard(0x98, 0x41, 0x80, 2),
    row(0x48, 0x42, 0x00, "Kladc"),
    special(0x98, 0x42, 0x81, 17, "Rflgadc"),
    special(0x48, 0x98, 0x81, 17, "fladd"),
    special(0x98, 0x48, 0x81, 17, "flgadd"),
    special(0x49, 0x99, 0x80, 17, "!ffadd"),
    special(0x99, 0x49, 0x80, 17, "!ffgadd"),
});

// subtract (43 rows)
inline constexpr auto SUBTRACT_ROWS = std::to_array<CodeRow>({
    implied(0x8f, 0x00, 0x00),  // a bit minus 0
    row(0x8f, 0x01, 0x00, " btjt L,T; bset L; jra $$;T: bres L"),
    row(0x8f, 0x0f, 0x00, " bsetBL"),  // a bit minus c, c neither 0 nor 1: never 0
    special(0x8d, 0x0f, 0x81, 6, "4"),
    row(0x42, 0x01, 0x00, "F4BL"),
    row(0x42, 0x0f, 0x00, "F2BL,R"),
    row(0x42, 0xa2, 0x00, "F2BL,R"),
    row(0x82, 0x01, 0x04, "F4BL"),
    row(0x82, 0x02, 0x04, "F4BL;F4BL"),
    row(0x82, 0x41, 0x05, "Z3Ba;F1Ba,L;MBL,a"),
    row(0x82, 0xa1, 0x05, "MBa,L;F2Ba,R;MBL,a"),
    row(0x82, 0x42, 0x05, "Z3Ba;F1Ba,L;MBL,a"),
    row(0x82, 0xa2, 0x05, "MBa,L;F2Ba,R;MBL,a"),
    row(0x55, 0x01, 0x04, repeat("F4WL", 1)),
    row(0x55, 0x02, 0x04, repeat("F4WL", 2)),
    row(0x45, 0x01, 0x00, "F2Ba,#I1; jrnc T;F4Wx"),
    row(0x55, 0x0f, 0x00, "F2WL,R"),
    row(0x45, 0x0d, 0x00, "F2Ba,R; jrnc T;F4Wx"),
    row(0x45, 0x0f, 0x00, xa_with_word("F2", " sbc")),
    row(0x85, 0x01, 0x00, "Z1 VL; jrne T;F4 HL;T:F4 VL"),
    row(0x85, 0x0d, 0x01, "MBa,VL;F2Ba,R;MBVL,a; jrnc T;F4 HL"),
    row(0x85, 0x0e, 0x01, "MBa,L;F2Ba,HR;MBL,a"),
    guard(0x45, 0xa1, 0x80, 5),
    guard(0xc5, 0xd1, 0x81, 4),
    guard(0x85, 0xd1, 0x81, 3),
    row(0x45, 0xa2, 0x00, "F2Ba,R; jrnc T;F4WHL"),
    row(0xc5, 0xd2, 0x01, "MBa,VL;F2Ba,R;MBVL,a; jrnc T;F4 HL"),
    row(0x85, 0xd2, 0x01, "MBa,VL;F2Ba,R;MBVL,a; jrnc T;F4 HL"),
    special(0x55, 0xa5, 0x84, 11, "F2"),
    row(0x45, 0xa5, 0x00, xa_with_word("F2", " sbc")),
    row(0x5c, 0x0a, 0x00, "F2WL,R; jrnc T;F4 YL"),
    row(0x5c, 0x0f, 0x00, "?8?P a;?F2WL,R;M a,HL; sbc a,SVR;M WWHL,a?8?;E a?"),
    row(0x8c, 0x0f, 0x00, far_memory_with_constant("F2", " sbc")),
    guard(0x5c, 0xa3, 0x80, 1),
    special(0x5c, 0xa5, 0x80, 15, "F2"),
    special(0x5c, 0x68, 0x80, 15, "F2"),
    row(0x78, 0x0a, 0x18, long_plus_word("F2", "F4")),
    row(0x48, 0x0d, 0x01, "MBa,R;Klsbc"),
    special(0x98, 0x0d, 0x81, 17, "Rflgsbc"),
    special(0x48, 0x98, 0x81, 17, "flsub"),
    special(0x98, 0x48, 0x81, 17, "flgsub"),
    special(0x49, 0x99, 0x81, 17, "!ffsub"),
    special(0x99, 0x49, 0x81, 17, "!ffgsub"),
});

// shift left (73 rows)
inline constexpr auto SHIFT_LEFT_ROWS = std::to_array<CodeRow>({
    row(0x42, 0x01, 0x04, byte_shift_left("L", 1)),
    row(0x42, 0x02, 0x04, byte_shift_left("L", 2)),
    row(0x42, 0x03, 0x04, byte_shift_left("L", 3)),
    row(0x42, 0x04, 0x04, byte_shift_left("L", 4)),
    row(0x42, 0x05, 0x04, byte_shift_left("L", 5)),
    row(0x42, 0x06, 0x04, byte_shift_left("L", 6)),
    row(0x42, 0x07, 0x04, byte_shift_left("L", 7)),
    row(0x42, 0x0f, 0x08, count_loop("MWx,R", "D4Ba", "F4Wx")),  // ldw sets Z: a count of 0 shifts nothing
    row(0x42, 0x55, 0x00, count_loop("Z1WR", "D4BL", "F4WR")),
    row(0x42, 0x85, 0x08, count_loop(COUNT_INTO_X, "D4BL", "F4Wx")),
    implied(0x82, 0x00, 0x00),  // shift by 0
    row(0x82, 0x01, 0x04, byte_shift_left("L", 1)),
    row(0x82, 0x02, 0x04, byte_shift_left("L", 2)),
    row(0x82, 0x03, 0x04, byte_shift_left("L", 3)),
    row(0x55, 0x01, 0x04, repeat("D4WL", 1)),
    row(0x55, 0x02, 0x04, repeat("D4WL", 2)),
    row(0x55, 0x03, 0x04, repeat("D4WL", 3)),
    row(0x55, 0x04, 0x04, repeat("D4WL", 4)),
    row(0x55, 0x05, 0x04, repeat("D4WL", 5)),
    row(0x55, 0x06, 0x04, repeat("D4WL", 6)),
    row(0x55, 0x07, 0x05, "D2WL;QBa;D3Ba;AlL,a"),
    row(0x55, 0x07, 0x04, repeat("D4WL", 7)),
    row(0x55, 0x08, 0x01, "QBa;AlL,a"),
    row(0x55, 0x08, 0x00, "AlL,a;QBa;ABa,Ll"),
    row(0x55, 0x28, 0x05, word_shift_left_8(1, true)),
    row(0x55, 0x28, 0x04, word_shift_left_8(1, false)),
    row(0x55, 0x29, 0x05, word_shift_left_8(2, true)),
    row(0x55, 0x29, 0x04, word_shift_left_8(2, false)),
    row(0x55, 0x2a, 0x05, word_shift_left_8(3, true)),
    row(0x55, 0x2a, 0x04, word_shift_left_8(3, false)),
    row(0x55, 0x2b, 0x01, word_shift_left_8(4, true)),
    row(0x55, 0x2b, 0x00, word_shift_left_8(4, false)),
    row(0x55, 0x2c, 0x01, word_shift_left_8(5, true)),
    row(0x55, 0x2c, 0x00, word_shift_left_8(5, false)),
    row(0x55, 0x2d, 0x01, word_shift_left_8(6, true)),
    row(0x55, 0x2d, 0x00, word_shift_left_8(6, false)),
    row(0x55, 0x2e, 0x04, "D2WL;QWL;D3WL"),
    row(0x45, 0x07, 0x00, "Alx,a;D2Wx;QBa;D3Ba"),
    row(0x45, 0x08, 0x00, xa_shift_left_8(0)),
    row(0x45, 0x28, 0x00, xa_shift_left_8(1)),
    row(0x45, 0x29, 0x00, xa_shift_left_8(2)),
    row(0x45, 0x2a, 0x00, xa_shift_left_8(3)),
    row(0x45, 0x2b, 0x00, xa_shift_left_8(4)),
    row(0x45, 0x2c, 0x00, xa_shift_left_8(5)),
    row(0x45, 0x2d, 0x00, xa_shift_left_8(6)),
    row(0x45, 0x2e, 0x00, xa_shift_left_8(7)),
    row(0x55, 0x0f, 0x01, count_loop("MBa,R", "D4WL", "F4Ba")),
    row(0x55, 0x42, 0x01, count_loop("Z1Ba", "D4WL", "F4Ba")),
    row(0x55, 0x55, 0x00, count_loop("Z1WR", "D4WL", "F4WR")),
    row(0x45, 0x55, 0x00, count_loop("Z1WR", "D4Ba;ABa,xl;D5Ba;ABa,xl", "F4WR")),
    implied(0x85, 0x00, 0x00),  // shift by 0
    row(0x85, 0x01, 0x00, repeat("D4 VL;D5 HL", 1)),
    row(0x85, 0x02, 0x00, repeat("D4 VL;D5 HL", 2)),
    row(0x85, 0x07, 0x01, "D2 HL;D3 VL;MBa,VL;MBHL,a;QBa;D3Ba;MBVL,a"),
    row(0x85, 0x08, 0x01, memory_shift_left_8(0)),
    row(0x85, 0x28, 0x01, memory_shift_left_8(1)),
    row(0x85, 0x29, 0x01, memory_shift_left_8(2)),
    row(0x85, 0x2a, 0x01, memory_shift_left_8(3)),
    row(0x85, 0x2b, 0x01, memory_shift_left_8(4)),
    row(0x85, 0x2c, 0x01, memory_shift_left_8(5)),
    row(0x85, 0x2d, 0x01, memory_shift_left_8(6)),
    row(0x85, 0x2e, 0x01, memory_shift_left_8(7)),
    row(0x85, 0x0f, 0x01, count_loop("MBa,R", "D4 VL;D5 HL", "F4Ba")),
    row(0x85, 0x42, 0x01, count_loop("Z1Ba", "D4 VL;D5 HL", "F4Ba")),
    row(0x48, 0x01, 0x00, "D4 UVL;D5 UL;D5 VL;D5 L"),
    row(0x88, 0x01, 0x00, "D4 UVL;D5 UL;D5 VL;D5 L"),
    // By 16 the words move through X.
    row(0x48, 0x2f, 0x08, "MWx,UL;MWL,x;QWx;MWUL,x"),
    row(0x48, 0x0f, 0x01, "MBa,R;Kllsh"),
    row(0x88, 0x0f, 0x01, "&LMBa,R;Klglsh"),
    row(0x48, 0x42, 0x00, "Kllsh"),
    special(0x98, 0x42, 0x80, 17, "flglsh"),
    row(0x48, 0x45, 0x00, "Kllsh"),
    special(0x98, 0x45, 0x80, 17, "Oflglsh"),
});

// shift right (123 rows)
inline constexpr auto SHIFT_RIGHT_ROWS = std::to_array<CodeRow>({
    row(0x41, 0x01, 0x04, repeat("D1BL", 1)),
    row(0x41, 0x02, 0x04, repeat("D1BL", 2)),
    row(0x41, 0x03, 0x04, repeat("D1BL", 3)),
    row(0x41, 0x04, 0x04, repeat("D1BL", 4)),
    row(0x41, 0x05, 0x04, repeat("D1BL", 5)),
    row(0x41, 0x06, 0x04, repeat("D1BL", 6)),
    row(0x41, 0x07, 0x04, "D4BL;QBL; sbc a,#I0"),
    row(0x41, 0x0f, 0x08, count_loop("MWx,R", "D1Ba", "F4Wx")),  // ldw sets Z: a count of 0 shifts nothing
    row(0x41, 0x55, 0x00, count_loop("Z1WR", "D1BL", "F4WR")),
    row(0x41, 0x85, 0x08, count_loop(COUNT_INTO_X, "D1BL", "F4Wx")),
    implied(0x81, 0x00, 0x00),  // shift by 0
    row(0x81, 0x01, 0x04, repeat("D1BL", 1)),
    row(0x81, 0x02, 0x04, repeat("D1BL", 2)),
    row(0x81, 0x03, 0x04, repeat("D1BL", 3)),
    row(0x42, 0x01, 0x04, byte_shift_right("L", 1)),
    row(0x42, 0x02, 0x04, byte_shift_right("L", 2)),
    row(0x42, 0x03, 0x04, byte_shift_right("L", 3)),
    row(0x42, 0x04, 0x04, byte_shift_right("L", 4)),
    row(0x42, 0x05, 0x04, byte_shift_right("L", 5)),
    row(0x42, 0x06, 0x04, byte_shift_right("L", 6)),
    row(0x42, 0x07, 0x04, byte_shift_right("L", 7)),
    row(0x42, 0x0f, 0x08, count_loop("MWx,R", "D2Ba", "F4Wx")),  // ldw sets Z: a count of 0 shifts nothing
    row(0x42, 0x55, 0x00, count_loop("Z1WR", "D2BL", "F4WR")),
    row(0x42, 0x85, 0x08, count_loop(COUNT_INTO_X, "D2BL", "F4Wx")),
    implied(0x82, 0x00, 0x00),  // shift by 0
    row(0x82, 0x01, 0x04, repeat("D2BL", 1)),
    row(0x82, 0x02, 0x04, repeat("D2BL", 2)),
    row(0x82, 0x03, 0x04, repeat("D2BL", 3)),
    row(0x53, 0x01, 0x04, repeat("D1WL", 1)),
    row(0x53, 0x02, 0x04, repeat("D1WL", 2)),
    row(0x53, 0x03, 0x04, repeat("D1WL", 3)),
    row(0x53, 0x04, 0x04, repeat("D1WL", 4)),
    row(0x53, 0x05, 0x04, repeat("D1WL", 5)),
    row(0x53, 0x06, 0x04, repeat("D1WL", 6)),
    row(0x53, 0x08, 0x01, signed_word_right_8(0, true)),
    row(0x53, 0x08, 0x00, signed_word_right_8(0, false)),
    row(0x43, 0x08, 0x00, signed_xa_right_8(0)),
    row(0x53, 0x28, 0x05, signed_word_right_8(1, true)),
    row(0x53, 0x28, 0x04, signed_word_right_8(1, false)),
    row(0x43, 0x28, 0x00, signed_xa_right_8(1)),
    row(0x53, 0x29, 0x05, signed_word_right_8(2, true)),
    row(0x53, 0x29, 0x04, signed_word_right_8(2, false)),
    row(0x43, 0x29, 0x00, signed_xa_right_8(2)),
    row(0x53, 0x2a, 0x05, signed_word_right_8(3, true)),
    row(0x53, 0x2a, 0x04, signed_word_right_8(3, false)),
    row(0x43, 0x2a, 0x00, signed_xa_right_8(3)),
    row(0x53, 0x2b, 0x05, signed_word_right_8(4, true)),
    row(0x53, 0x2b, 0x04, signed_word_right_8(4, false)),
    row(0x43, 0x2b, 0x00, signed_xa_right_8(4)),
    row(0x53, 0x0f, 0x01, count_loop("MBa,R", "D1WL", "F4Ba")),
    row(0x53, 0x42, 0x01, count_loop("Z1Ba", "D1WL", "F4Ba")),
    row(0x53, 0x55, 0x00, count_loop("Z1WR", "D1WL", "F4WR")),
    row(0x43, 0x55, 0x00, count_loop("Z1WR", "ABa,xl;D1Ba;ABa,xl;D3Ba", "F4WR")),
    implied(0x83, 0x00, 0x00),  // shift by 0
    row(0x83, 0x01, 0x00, "D1 HL;D3 VL"),
    row(0x83, 0x08, 0x01, signed_memory_right_8(0)),
    row(0x83, 0x28, 0x01, signed_memory_right_8(1)),
    row(0x83, 0x29, 0x01, signed_memory_right_8(2)),
    row(0x83, 0x0f, 0x01, count_loop("MBa,R", "D1 HL;D3 VL", "F4Ba")),
    row(0x83, 0x42, 0x01, count_loop("Z1Ba", "D1 HL;D3 VL", "F4Ba")),
    row(0x55, 0x01, 0x04, repeat("D2WL", 1)),
    row(0x55, 0x02, 0x04, repeat("D2WL", 2)),
    row(0x55, 0x03, 0x04, repeat("D2WL", 3)),
    row(0x55, 0x04, 0x04, repeat("D2WL", 4)),
    row(0x55, 0x05, 0x04, repeat("D2WL", 5)),
    row(0x55, 0x07, 0x05, "D4WL;QBa;D5Ba;ArL,a"),
    row(0x55, 0x07, 0x04, "P a;D4WL;QBa;D5Ba;ArL,a;E a"),
    row(0x55, 0x08, 0x05, word_right_8(0, true)),
    row(0x55, 0x08, 0x04, word_right_8(0, false)),
    row(0x45, 0x08, 0x00, xa_unsigned_right_8(0)),
    row(0x55, 0x28, 0x05, word_right_8(1, true)),
    row(0x55, 0x28, 0x04, word_right_8(1, false)),
    row(0x45, 0x28, 0x04, xa_unsigned_right_8(1)),
    row(0x55, 0x29, 0x05, word_right_8(2, true)),
    row(0x55, 0x29, 0x04, word_right_8(2, false)),
    row(0x45, 0x29, 0x04, xa_unsigned_right_8(2)),
    row(0x55, 0x2a, 0x05, word_right_8(3, true)),
    row(0x55, 0x2a, 0x04, word_right_8(3, false)),
    row(0x45, 0x2a, 0x00, xa_unsigned_right_8(3)),
    row(0x55, 0x2b, 0x00, word_right_8(4, false)),
    row(0x45, 0x2b, 0x00, xa_unsigned_right_8(4)),
    row(0x55, 0x2c, 0x00, word_right_8(5, false)),
    row(0x45, 0x2c, 0x00, xa_unsigned_right_8(5)),
    row(0x55, 0x2d, 0x01, word_right_8(6, true)),
    row(0x55, 0x2d, 0x00, word_right_8(6, false)),
    row(0x45, 0x2d, 0x00, xa_unsigned_right_8(6)),
    row(0x55, 0x2e, 0x04, "D4WL;QWL;D5WL"),
    row(0x45, 0x2e, 0x00, xa_unsigned_right_8(7)),
    row(0x55, 0x0f, 0x01, count_loop("MBa,R", "D2WL", "F4Ba")),
    row(0x55, 0x42, 0x01, count_loop("Z1Ba", "D2WL", "F4Ba")),
    row(0x55, 0x55, 0x00, count_loop("Z1WR", "D2WL", "F4WR")),
    row(0x45, 0x55, 0x00, count_loop("Z1WR", "ABa,xl;D2Ba;ABa,xl;D3Ba", "F4WR")),
    implied(0x85, 0x00, 0x00),  // shift by 0
    row(0x85, 0x01, 0x00, "D2 HL;D3 VL"),
    row(0x85, 0x07, 0x01, "D4 VL;D5 HL;MBa,HL;MBVL,a;QBa;D5Ba;MBHL,a"),
    row(0x85, 0x08, 0x01, memory_right_8(0)),
    row(0x85, 0x28, 0x01, memory_right_8(1)),
    row(0x85, 0x29, 0x01, memory_right_8(2)),
    row(0x85, 0x2a, 0x01, memory_right_8(3)),
    row(0x85, 0x2b, 0x01, memory_right_8(4)),
    row(0x85, 0x2c, 0x01, memory_right_8(5)),
    row(0x85, 0x2d, 0x01, memory_right_8(6)),
    row(0x85, 0x2e, 0x01, memory_right_8(7)),
    row(0x85, 0x0f, 0x01, count_loop("MBa,R", "D2 HL;D3 VL", "F4Ba")),
    row(0x85, 0x42, 0x01, count_loop("Z1Ba", "D2 HL;D3 VL", "F4Ba")),
    row(0x46, 0x01, 0x00, "D1 L;D3 VL;D3 UL;D3 UVL"),
    row(0x86, 0x01, 0x00, "D1 L;D3 VL;D3 UL;D3 UVL"),
    // By 16 the words move through X; the sign (the carry of sllw) fills
    // the upper word.
    row(0x46, 0x2f, 0x08, "MWx,L;MWUL,x;D4Wx;QWx; jrnc T;F4Wx;T:MWL,x"),
    row(0x46, 0x0f, 0x01, "MBa,R;Klrsh"),
    row(0x86, 0x0f, 0x01, "&LMBa,R;Klgrsh"),
    row(0x46, 0x42, 0x00, "Klrsh"),
    special(0x96, 0x42, 0x80, 17, "flgrsh"),
    row(0x46, 0x45, 0x00, "Klrsh"),
    special(0x96, 0x45, 0x80, 17, "Oflgrsh"),
    row(0x48, 0x01, 0x00, "D2 L;D3 VL;D3 UL;D3 UVL"),
    row(0x88, 0x01, 0x00, "D2 L;D3 VL;D3 UL;D3 UVL"),
    row(0x48, 0x2f, 0x08, "MWx,L;MWUL,x;QWx;MWL,x"),
    row(0x48, 0x0f, 0x01, "MBa,R;Klursh"),
    row(0x88, 0x0f, 0x01, "&LMBa,R;Klgursh"),
    row(0x48, 0x42, 0x00, "Klursh"),
    special(0x98, 0x42, 0x80, 17, "flgursh"),
    row(0x48, 0x45, 0x00, "Klursh"),
    special(0x98, 0x45, 0x80, 17, "Oflgursh"),
});

// and (32 rows)
inline constexpr auto AND_ROWS = std::to_array<CodeRow>({
    row(0x8f, 0x00, 0x00, " bresBL"),
    implied(0x8f, 0x0f, 0x00),  // a bit and 1
    special(0x8d, 0x0f, 0xc5, 7, "N2"),
    special(0xed, 0x0f, 0xc5, 7, "N2"),
    row(0x42, 0x0f, 0x44, "N2BBR"),
    special(0x8d, 0x0f, 0x81, 7, " bres"),  // the handler writes the one separator
    special(0xed, 0x0f, 0x81, 7, "N1#"),
    row(0xd2, 0x0b, 0x00, " bres L,{R"),
    row(0x42, 0xa2, 0x04, logic_a("1", "R")),
    row(0x82, 0xa2, 0x45, "MBa,L;N2BBR"),
    row(0x82, 0x42, 0x05, logic_a("1", "L") + ";MBL,a"),
    row(0x82, 0xa2, 0x05, "MBa,L;" + logic_a("1", "R") + ";MBL,a"),
    row(0x42, 0xa5, 0x04, logic_a("1", "VR")),
    special(0x84, 0x0f, 0x81, 7, " bres"),
    row(0x45, 0x0d, 0x44, "N1BBR; jreq T;MBa,#I1"),
    row(0x45, 0x0d, 0x00, "N1BBR;QWx"),
    row(0x45, 0x0e, 0x00, "ABa,xl;N1BBHR;ABa,xl;QBa"),
    row(0xf5, 0x0f, 0x00, logic_word_register("1")),
    row(0xd5, 0x0b, 0x00, " bres ?9VL?HL?,{R"),
    row(0x85, 0x0d, 0x45, "MBa,VL;N1BBR; jreq T;MBa,#I1"),
    row(0x85, 0x0e, 0x45, "MBa,L;N2BBHR"),
    row(0xf5, 0xa5, 0x00, logic_word_register("1")),
    special(0x85, 0x0f, 0x81, 10, "N1"),
    row(0x85, 0xf5, 0x01, logic_word_memory("1")),
    special(0x48, 0x27, 0xc4, 10, "N2"),
    special(0x48, 0x0f, 0x80, 10, "N1"),
    special(0x88, 0x27, 0xc5, 10, "N2"),
    special(0x88, 0x0f, 0x81, 10, "N1"),
    // A long and a char in A: the low byte and-ed, the others cleared
    // unless a signed char is negative.
    special(0x48, 0x42, 0x80, 10, "N1"),
    special(0x88, 0x42, 0x80, 10, "N1"),
    special(0x48, 0x98, 0x80, 17, "fland"),
    special(0x98, 0x48, 0x80, 17, "flgand"),
});

// exclusive or (20 rows)
inline constexpr auto EXCLUSIVE_OR_ROWS = std::to_array<CodeRow>({
    implied(0x8f, 0x00, 0x00),  // a bit exclusive-or 0
    // A bit exclusive-or c is set unless c is 1, which flips it: whether the
    // low byte less 1 or the high byte is not 0 (pop leaves the flags).
    row(0x8f, 0x0f, 0x00, "P a;MBa,R;F4Ba;N3BBHR;E a; jrne T; bcplBL; jra $$;T: bsetBL"),
    special(0x8d, 0x0f, 0x81, 7, " bcpl"),
    special(0xed, 0x0f, 0x81, 7, "N4#"),
    row(0x42, 0xa2, 0x04, logic_a("4", "R")),
    row(0x82, 0x42, 0x05, logic_a("4", "L") + ";MBL,a"),
    row(0x82, 0xa2, 0x05, "MBa,L;" + logic_a("4", "R") + ";MBL,a"),
    row(0x42, 0xa5, 0x04, logic_a("4", "VR")),
    special(0x84, 0x0f, 0x81, 7, "N4#"),
    row(0x45, 0x0d, 0x00, "N4BBR"),
    row(0xf5, 0x0f, 0x00, logic_word_register("4")),
    row(0x45, 0x82, 0x00, "?NZ1BR; jrpl T;ABa,xl;Z4Ba;ABa,xl;T:??N4BBR"),
    row(0xf5, 0xa5, 0x00, logic_word_register("4")),
    special(0x85, 0x0f, 0x81, 10, "N4"),
    row(0x85, 0xf5, 0x01, logic_word_memory("4")),
    special(0x78, 0x0f, 0x81, 10, "N4"),
    // A long with a char in A: the low byte combined, the others only by a
    // signed char's sign.
    special(0x48, 0x42, 0x80, 10, "N4"),
    special(0x88, 0x42, 0x80, 10, "N4"),
    special(0x48, 0x98, 0x80, 17, "flxor"),
    special(0x98, 0x48, 0x80, 17, "flgxor"),
});

// or (23 rows)
inline constexpr auto OR_ROWS = std::to_array<CodeRow>({
    implied(0x8f, 0x00, 0x00),  // a bit or 0
    row(0x8f, 0x0f, 0x00, " bsetBL"),
    row(0x8f, 0x42, 0x00, "Z1 a; jreq $$; bset L"),
    row(0x8f, 0x45, 0x00, "Z1 a; jrne T;ABa,xl;Z1Ba;ABa,xl; jreq $$;T: bset L"),
    special(0x8d, 0x0f, 0x81, 7, " bset"),  // the handler writes the one separator
    special(0xed, 0x0f, 0x81, 7, "N3#"),
    row(0x42, 0xa2, 0x04, logic_a("3", "R")),
    row(0xd2, 0x0c, 0x00, " bset L,}R"),
    row(0x82, 0x42, 0x05, logic_a("3", "L") + ";MBL,a"),
    row(0x82, 0xa2, 0x05, "MBa,L;" + logic_a("3", "R") + ";MBL,a"),
    row(0x42, 0xa5, 0x04, logic_a("3", "VR")),
    special(0x84, 0x0f, 0x81, 7, " bset"),
    row(0x45, 0x0d, 0x00, "N3BBR"),
    row(0xf5, 0x0f, 0x00, logic_word_register("3")),
    row(0x45, 0x82, 0x00, "?NZ1BR; jrpl T;MWx,#-1;T:??N3BBR"),
    row(0xf5, 0xa5, 0x00, logic_word_register("3")),
    special(0x85, 0x0f, 0x81, 10, "N3"),
    row(0x85, 0xf5, 0x01, logic_word_memory("3")),
    special(0x78, 0x0f, 0x81, 10, "N3"),
    // A long with a char in A: the low byte combined, the others only by a
    // signed char's sign.
    special(0x48, 0x42, 0x80, 10, "N3"),
    special(0x88, 0x42, 0x80, 10, "N3"),
    special(0x48, 0x98, 0x80, 17, "flor"),
    special(0x98, 0x48, 0x80, 17, "flgor"),
});

// complement (9 rows)
inline constexpr auto COMPLEMENT_ROWS = std::to_array<CodeRow>({
    row(0x8f, 0x00, 0x00, " bcplBL"),
    special(0x8d, 0x00, 0x80, 7, " bcpl"),
    special(0xed, 0x00, 0x81, 7, "N4#"),
    row(0x42, 0x00, 0x04, "Z4BL"),
    row(0x82, 0x00, 0x04, "Z4BL"),
    special(0x84, 0x00, 0x81, 7, "N4#"),
    row(0x55, 0x00, 0x00, "Z4WL"),
    row(0x45, 0x00, 0x00, "Z4 a;Z4Wx"),
    row(0x78, 0x00, 0x00, "Z4 UVL;Z4 UHL;Z4 VL;Z4 HL"),
});

// negate (9 rows)
inline constexpr auto NEGATE_ROWS = std::to_array<CodeRow>({
    implied(0x8f, 0x00, 0x00),  // a bit is its own negation
    row(0x42, 0x00, 0x04, "Z3BL"),
    row(0x82, 0x00, 0x04, "Z3BL"),
    row(0x55, 0x00, 0x04, "Z3WL"),
    row(0x45, 0x00, 0x00, xa_word_op("Z3Wx")),
    row(0x48, 0x00, 0x00, "Klneg"),
    special(0x98, 0x00, 0x80, 17, "flgneg"),
    row(0x49, 0x00, 0x00, "Kfneg"),
    special(0x99, 0x00, 0x80, 17, "ffgneg"),
});

// compare (65 rows)
inline constexpr auto COMPARE_ROWS = std::to_array<CodeRow>({
    special(0x8f, 0x00, 0x8d, 0),
    row(0x41, 0x00, 0x0c, "Z1BL"),
    row(0x81, 0x00, 0x0c, "Z1BL"),
    row(0x41, 0xa1, 0x3c, "XBL,R"),
    special(0x8d, 0x0f, 0x8d, 0),
    special(0xed, 0x0f, 0x8d, 0),
    row(0x42, 0x00, 0x0c, "Z1BL"),
    row(0x82, 0x00, 0x0c, "Z1BL"),
    row(0x42, 0xa2, 0x3c, "XBL,R"),
    special(0x73, 0x0f, 0x8c, 9),
    special(0x73, 0x0f, 0x94, 9),
    special(0x73, 0x0f, 0xa4, 9),
    special(0x73, 0x0f, 0xbc, 9),
    special(0x73, 0x63, 0x8c, 9),
    special(0x73, 0x63, 0x94, 9),
    special(0x73, 0x63, 0xa4, 9),
    special(0x73, 0x63, 0xbc, 9),
    special(0x73, 0x43, 0x8c, 9),
    special(0x73, 0x43, 0x94, 9),
    special(0x73, 0x43, 0xa4, 9),
    special(0x73, 0x43, 0xbc, 9),
    row(0x83, 0xa3, 0x0d, "M a,VL;X a,VR; jrne $$;M a,HL;X a,HR"),
    row(0x83, 0xa3, 0x35, "M a,VL;F2 a,VR;M a,HL; sbc a,HR"),
    special(0x84, 0x0f, 0x8d, 0),
    special(0xe4, 0x0f, 0x8d, 0),
    special(0x75, 0x0f, 0x8c, 9),
    special(0x75, 0x0f, 0x94, 9),
    special(0x75, 0x0f, 0xa4, 9),
    special(0x75, 0x0f, 0xbc, 9),
    special(0x75, 0x65, 0x8c, 9),
    special(0x75, 0x65, 0x94, 9),
    special(0x75, 0x65, 0xa4, 9),
    special(0x75, 0x65, 0xbc, 9),
    special(0x75, 0x45, 0x8c, 9),
    special(0x75, 0x45, 0x94, 9),
    special(0x75, 0x45, 0xa4, 9),
    special(0x75, 0x45, 0xbc, 9),
    row(0x85, 0xa5, 0x0d, "M a,VL;X a,VR; jrne $$;M a,HL;X a,HR"),
    row(0x85, 0xa5, 0x35, "M a,VL;F2 a,VR;M a,HL; sbc a,HR"),
    special(0x7c, 0x0f, 0x8c, 13),
    special(0x7c, 0x0f, 0x94, 13),
    special(0x7c, 0x0f, 0xa4, 13),
    special(0x7c, 0x0f, 0xbc, 13),
    special(0x7c, 0x6c, 0x8c, 13),
    special(0x7c, 0x6c, 0x94, 13),
    special(0x7c, 0x6c, 0xa4, 13),
    special(0x7c, 0x6c, 0xbc, 13),
    row(0x46, 0x00, 0x14, " rvf;Z1 L"),
    row(0x46, 0x00, 0x0d, "?MMWx,UL; jrne T;MWx,L?Klrzmp?"),
    row(0x46, 0x00, 0x3d, "Klrzmp"),
    row(0x86, 0x00, 0x14, " rvf;Z1 L"),
    row(0x86, 0x00, 0x0d, long_or_bytes()),
    special(0x96, 0x00, 0xbd, 17, "flzmp"),
    // A long in c_lreg against a constant: compared in line when the
    // handler can, else the row below takes the constant from memory.
    special(0x46, 0x0f, 0xbc, 16),
    special(0x46, 0x86, 0xbc, 16),
    row(0x48, 0x00, 0x0d, "?MMWx,UL; jrne T;MWx,L?Klrzmp?"),
    row(0x48, 0x00, 0x3d, "Klrzmp"),
    row(0x88, 0x00, 0x0d, long_or_bytes()),
    special(0x98, 0x00, 0xbd, 17, "flzmp"),
    special(0x48, 0x0f, 0xbc, 16),
    special(0x48, 0x98, 0xbc, 17, "flcmp"),
    row(0x49, 0x00, 0x3c, "?8Kfrzmp?P a;Kfrzmp;E a?"),
    row(0x89, 0x00, 0x3c, "&L?8Kfzmp?P a;Kfzmp;E a?"),
    special(0x99, 0x00, 0xbd, 17, "ffzmp"),
    special(0x49, 0x99, 0xbc, 17, "!ffcmp"),
});

// assign (114 rows)
inline constexpr auto ASSIGN_ROWS = std::to_array<CodeRow>({
    row(0x8f, 0x00, 0x00, " bresBL"),
    row(0x8f, 0x0f, 0x00, " bsetBL"),
    row(0x8f, 0x42, 0x04, "Z1BR; jrne T; bres L; jra $$;T: bset L"),
    row(0x8f, 0x82, 0x04, "Z1BR; jrne T; bres L; jra $$;T: bset L"),
    row(0x8f, 0x82, 0x05, "Z1BR; jrne T; bres L; jra $$;T: bset L"),
    row(0x8f, 0x45, 0x04, "Z1 a; jrne T;ABa,xl;Z1Ba;ABa,xl; jrne T; bres L; jra $$;T: bset L"),
    row(0x8f, 0x48, 0x04, "Z1 R; jrne T;Z1 VR; jrne T;Z1 UR; jrne T;Z1 UVR; jrne T; bres L; jra $$;T: bset L"),
    row(0x8f, 0x49, 0x04, "P a;MBa,R;N1BB#I127;N3BBVR;N3BBUR;N3BBUVR;E a; jrne T; bres L; jra $$;T: bset L"),
    special(0x8d, 0x0f, 0x80, 1),
    special(0xed, 0x0f, 0x80, 1),
    special(0x8d, 0x42, 0x80, 2),
    special(0xed, 0x42, 0x80, 2),
    special(0x8d, 0x45, 0x80, 2),
    special(0xed, 0x45, 0x80, 2),
    special(0x8d, 0x48, 0x81, 2),
    special(0xed, 0x48, 0x81, 2),
    special(0x72, 0x0f, 0x80, 8),
    row(0x42, 0x8f, 0x04, "QBa; btjf R,T;F3Ba"),
    special(0x72, 0xd1, 0x80, 8),
    special(0x42, 0x61, 0x84, 8),
    special(0x72, 0x41, 0x84, 8),
    special(0xd2, 0x61, 0x84, 8),
    special(0x42, 0x8d, 0x80, 3),
    special(0x42, 0xed, 0x80, 3),
    special(0x72, 0xd2, 0x80, 8),
    special(0x42, 0x62, 0x84, 8),
    special(0x72, 0x42, 0x84, 8),
    special(0xd2, 0x62, 0x84, 8),
    row(0x42, 0xf5, 0x00, "?3?MBa,Rl?"),
    row(0x42, 0xa5, 0x04, "MBa,VR"),
    row(0x82, 0xf5, 0x04, "?3MBL,a?P a;MBa,Rl;MBL,a;E a?"),
    special(0xe2, 0x45, 0x84, 8),
    row(0x42, 0x48, 0x04, "MBa,UVR"),
    row(0x42, 0x88, 0x04, "MBa,UVR"),
    row(0x82, 0x48, 0x05, "MBa,UVR;MBL,a"),
    row(0x42, 0x49, 0x04, "Kftol;MBa,UVR"),
    special(0x84, 0x0f, 0x80, 1),
    special(0xe4, 0x0f, 0x80, 1),
    special(0x84, 0x45, 0x80, 2),
    special(0xe4, 0x45, 0x80, 2),
    special(0x84, 0x48, 0x81, 2),
    special(0xe4, 0x48, 0x81, 2),
    special(0x75, 0x0f, 0x80, 8),
    special(0x75, 0x35, 0x80, 8),
    row(0x55, 0x8f, 0x04, "QWL; btjf R,T;F3WL"),
    row(0x45, 0x8f, 0x04, "QWx;QBa; btjf R,T;F3Ba"),
    row(0x55, 0x41, 0x00, "QWL;Z1 a; jrpl T;Z4WL;T:MBLl,a"),
    row(0x45, 0x41, 0x00, "QWx;Z1 a; jrpl T;Z4Wx"),
    row(0x55, 0xd1, 0x01, "QWL;MBa,R; jrpl T;Z4WL;T:MBLl,a"),
    row(0x45, 0xd1, 0x00, "QWx;MBa,R; jrpl T;Z4Wx"),
    row(0x55, 0x42, 0x00, "QWL;MBLl,a"),
    row(0x45, 0x42, 0x00, "QWx"),
    special(0x75, 0x63, 0x80, 8),
    special(0x45, 0x84, 0x80, 3),
    special(0x45, 0xe4, 0x80, 3),
    special(0x75, 0x65, 0x80, 8),
    row(0xf5, 0x5c, 0x00, "?L?MW%R,R;??2Arx,a??"),
    special(0x75, 0x48, 0x80, 8),
    // c_ftoi writes A, which this row may not use: A is kept around the call.
    row(0x55, 0x49, 0x00, "?8?P a;??1Kftoi?AWx,y;Kftoi;AWx,y??8?;E a?"),
    special(0x7c, 0x0f, 0x80, 8),
    special(0x7c, 0x3c, 0x80, 8),
    row(0x5c, 0x45, 0x00, "Alx,a?B?;MWL,x?;Q YL"),
    row(0x8c, 0x45, 0x00, "Q L;MBUL,a;ABa,xl;MBVL,a;ABa,xl"),
    special(0x7c, 0x6c, 0x80, 8),
    row(0x5c, 0x48, 0x00, "MWL,UR; mov YL,VR"),
    row(0x8c, 0x48, 0x01, "MBa,VR;MBL,a;MBa,UR;MBVL,a;MBa,UVR;MBUL,a"),
    special(0x87, 0x0f, 0x80, 1),
    special(0xe7, 0x0f, 0x80, 1),
    special(0x87, 0x48, 0x80, 2),
    special(0xe7, 0x48, 0x80, 2),
    special(0x78, 0x0f, 0x80, 5),
    row(0x78, 0x41, 0x00, "MBUVL,a;D4Ba;QBa; sbc a,#I0;MBUL,a;MBVL,a;MBL,a"),
    row(0x78, 0x42, 0x00, "MBUVL,a;Q UL;Q VL;Q L"),
    row(0x78, 0x53, 0x10, "MWUL,R;Q VL;Q L;Z1WR; jrpl T;Z4 VL;Z4 L"),
    row(0x48, 0x53, 0x00, "?1Kitolx?Kitoly?"),
    row(0x48, 0x43, 0x00, "Kitol"),
    row(0x78, 0x55, 0x10, "MWUL,R;Q VL;Q L"),
    row(0x48, 0x55, 0x00, "?1Kuitolx?Kuitoly?"),
    row(0x48, 0x45, 0x00, "Kuitol"),
    row(0x48, 0x5c, 0x00, "MWUL,R; mov VL,YR;Q L"),
    row(0x48, 0x8c, 0x01, "MBa,UR;MBUVL,a;MBa,VR;MBUL,a;MBa,R;MBVL,a;Q L"),
    implied(0x48, 0x46, 0x00),  // long to unsigned long in c_lreg: the same bits
    special(0x78, 0x76, 0x80, 5),
    special(0x48, 0xe6, 0x80, 8),
    special(0xe8, 0x46, 0x80, 8),
    special(0x48, 0x87, 0x80, 3),
    special(0x48, 0xe7, 0x80, 3),
    implied(0x48, 0x48, 0x00),  // c_lreg from c_lreg
    special(0x78, 0x78, 0x80, 5),
    special(0x48, 0xe8, 0x80, 8),
    special(0xe8, 0x48, 0x80, 8),
    row(0x48, 0x49, 0x00, keeping_a("ftol")),
    special(0x78, 0x49, 0x80, 5, "Kftol"),
    special(0xe8, 0x49, 0x80, 8),
    special(0x79, 0x00, 0x80, 5),
    row(0x49, 0x0d, 0x01, "MBa,R;Kctof"),
    row(0x49, 0x53, 0x00, int_to_float("itof")),
    row(0x49, 0x55, 0x00, int_to_float("uitof")),
    row(0x49, 0x46, 0x00, keeping_a("ltof")),
    special(0xe9, 0x46, 0x80, 8),
    row(0x49, 0x48, 0x00, keeping_a("ultof")),
    special(0xe9, 0x48, 0x80, 8),
    implied(0x49, 0x49, 0x00),  // c_lreg from c_lreg
    special(0x79, 0x79, 0x80, 5),
    special(0x49, 0xe9, 0x80, 8),
    special(0xe9, 0x49, 0x80, 8),
    special(0x12, 0x62, 0x80, 8),
    special(0x15, 0x65, 0x80, 8),
    row(0x1c, 0x0f, 0x00, "P VR;P HR;P SVR"),
    row(0x1c, 0x55, 0x00, "PWR;PB#0I"),
    special(0x1c, 0x6c, 0x80, 8),
    special(0x18, 0x0f, 0x80, 12),
    special(0x18, 0x78, 0x80, 12),
    special(0x19, 0x79, 0x80, 12),
});

// structure copy (9 rows)
inline constexpr auto STRUCT_COPY_ROWS = std::to_array<CodeRow>({
    special(0x35, 0x32, 0x80, 4),
    special(0xb5, 0x32, 0x80, 4),
    special(0x35, 0x35, 0x80, 4),
    special(0xb5, 0x35, 0x80, 4),
    special(0x35, 0xb5, 0x80, 4),
    special(0x55, 0x55, 0x80, 4),
    special(0x55, 0x5c, 0x80, 4),
    special(0x5c, 0x55, 0x80, 4),
    special(0x5c, 0x5c, 0x80, 4),
});
// The operators in table order. The assignment operators use their
// operator's list with type flags of their own.
constexpr auto CODE_TABLE = std::to_array<CodeTableEntry>({
    {ir::byte_of(ir::Op::IR_OP_MUL), 2, "multiply", MULTIPLY_ROWS},
    {ir::byte_of(ir::Op::IR_OP_DIV), 0, "divide", DIVIDE_ROWS},
    {ir::byte_of(ir::Op::IR_OP_MOD), 0, "remainder", REMAINDER_ROWS},
    {ir::byte_of(ir::Op::IR_OP_ADD), 2, "add", ADD_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SUB), 2, "subtract", SUBTRACT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SHL), 3, "shift left", SHIFT_LEFT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SHR), 1, "shift right", SHIFT_RIGHT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_AND), 3, "and", AND_ROWS},
    {ir::byte_of(ir::Op::IR_OP_XOR), 3, "exclusive or", EXCLUSIVE_OR_ROWS},
    {ir::byte_of(ir::Op::IR_OP_OR), 3, "or", OR_ROWS},
    {ir::byte_of(ir::Op::IR_OP_COMPL), 3, "complement", COMPLEMENT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_NEG), 3, "negate", NEGATE_ROWS},
    {OP_COMPARE, 0, "compare", COMPARE_ROWS},
    {ir::byte_of(ir::Op::IR_OP_ASSIGN), 2, "assign", ASSIGN_ROWS},
    {ir::byte_of(ir::Op::IR_OP_MUL_ASSIGN), 2, "multiply", MULTIPLY_ROWS},
    {ir::byte_of(ir::Op::IR_OP_DIV_ASSIGN), 0, "divide", DIVIDE_ROWS},
    {ir::byte_of(ir::Op::IR_OP_MOD_ASSIGN), 0, "remainder", REMAINDER_ROWS},
    {ir::byte_of(ir::Op::IR_OP_ADD_ASSIGN), 2, "add", ADD_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SUB_ASSIGN), 2, "subtract", SUBTRACT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_NEG_SELF), 2, "negate", NEGATE_ROWS},
    {ir::byte_of(ir::Op::IR_OP_COMPL_SELF), 2, "complement", COMPLEMENT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SHL_ASSIGN), 3, "shift left", SHIFT_LEFT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_SHR_ASSIGN), 1, "shift right", SHIFT_RIGHT_ROWS},
    {ir::byte_of(ir::Op::IR_OP_AND_ASSIGN), 3, "and", AND_ROWS},
    {ir::byte_of(ir::Op::IR_OP_XOR_ASSIGN), 3, "exclusive or", EXCLUSIVE_OR_ROWS},
    {ir::byte_of(ir::Op::IR_OP_OR_ASSIGN), 3, "or", OR_ROWS},
    {ir::byte_of(ir::Op::IR_OP_POSTINC), 3, "add", ADD_ROWS},
    {ir::byte_of(ir::Op::IR_OP_POSTDEC), 3, "subtract", SUBTRACT_ROWS},
    {OP_STRUCT_COPY, 0, "structure copy", STRUCT_COPY_ROWS},
});

}  // namespace

std::span<const CodeTableEntry> code_table() { return CODE_TABLE; }

const CodeTableEntry* code_table_entry(std::uint8_t op) {
  for (const CodeTableEntry& entry : CODE_TABLE)
    if (entry.op == op) return &entry;
  return nullptr;
}

}  // namespace codegen
