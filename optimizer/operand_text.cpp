/*
 * Takes operand texts apart, builds changed ones and judges how two of them lie in memory. Most
 * routines share one split, at the first comma outside parentheses, so "(OFST-1,sp),a" divides
 * after the ")". Shifting an address cuts at the very first comma instead, and comparing offsets
 * walks both texts side by side without splitting. The text routines keep no state; split_mov
 * alone changes the line list, through the Optimizer.
 */
#include "optimizer/operand_text.h"

#include <array>
#include <cctype>

#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"
#include "support/options.h"

namespace optimizer {

namespace {

constexpr std::size_t NONE = std::string_view::npos;


// The first "," outside parentheses, or NONE.
std::size_t operand_comma(std::string_view text) {
  // May drop below 0 on a stray ")"; a comma there still counts as outside.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    else if (text[i] == ')') --depth;
    else if (text[i] == ',' && depth <= 0) return i;
  }
  return NONE;
}

// The views point into text, which must outlive them. Later commas stay in the second part:
// "a,b,c" gives "a" and "b,c".
std::array<std::string_view, 2> split_operands(std::string_view text) {
  std::size_t comma = operand_comma(text);
  if (comma == NONE) return {text, {}};
  return {text.substr(0, comma), text.substr(comma + 1)};
}

}  // namespace

std::size_t find_operand_separator(std::string_view text, std::size_t k) {
  std::size_t comma = operand_comma(text);
  return comma == NONE ? 0 : comma + k;
}

std::string swap_operands(std::string_view text) {
  std::size_t comma = operand_comma(text);
  if (comma == NONE) return {};
  std::string swapped(text.substr(comma + 1));
  swapped += ',';
  swapped += text.substr(0, comma);
  return swapped;
}

std::optional<std::string> offset_operand(std::string_view text, int width) {
  // A comma inside parentheses counts too: "(OFST-2,sp)" is cut into "(OFST-2" and ",sp)", and the
  // tail is put back unchanged.
  const std::size_t stop = std::min(text.find(','), text.size());
  std::string_view operand = text.substr(0, stop);
  if (operand.find('[') != NONE) return std::nullopt;
  // Numbers ("+" or "-" with digits, or digits before any other character)
  // are taken out, the last one counting; everything else is kept.
  std::string kept;
  std::int64_t number = 0;
  for (std::size_t i = 0; i < operand.size();) {
    char c = operand[i];
    bool signed_number = (c == '+' || c == '-') && is_digit(char_at(operand, i + 1));
    // Once something is kept, a bare digit belongs to it, so the 2 of "_v2" is no offset.
    if (signed_number || (is_digit(c) && kept.empty())) {
      std::size_t j = signed_number ? i + 1 : i;
      std::int64_t value = 0;
      while (j < operand.size() && is_digit(operand[j])) value = (value * 10 + (operand[j++] - '0')) & 0xffffffff;
      // Wraps to signed 32 bits: 4294967295 becomes -1.
      number = static_cast<std::int32_t>(c == '-' ? -value : value);
      i = j;
    } else {
      kept += c;
      ++i;
    }
  }
  const std::int64_t moved = number + (width == 1 ? -1 : 1);
  std::string result = kept;
  // A zero offset is dropped, "_v-1" moving up to "_v", but stays written after "(OFST":
  // "(OFST-1,sp)" becomes "(OFST+0,sp)".
  if (moved != 0 || kept.starts_with("(OFST")) {
    if (moved >= 0 && !kept.empty()) result += '+';
    result += std::to_string(moved);
  }
  result += text.substr(stop);
  return result;
}

bool operands_overlap(std::string_view text1, std::string_view text2) {
  for (std::string_view a : split_operands(text1))
    for (std::string_view b : split_operands(text2))
      if (a.size() > 1 && a == b) return true;
  return false;
}

int compare_operand_offsets(std::string_view text1, int width1, std::string_view text2, int width2) {
  std::int32_t offset1 = 0, offset2 = 0;
  std::size_t i = 0, j = 0;
  int depth = 0;
  bool letter_seen = false, number_seen = false, bracket = false;
  // A number starts at a sign, or at a digit before any letter of a name.
  auto starts_number = [&](char c) {
    return c == '+' || c == '-' || (is_digit(c) && !letter_seen);
  };
  for (;;) {
    char c1 = char_at(text1, i), c2 = char_at(text2, j);
    bool number1 = starts_number(c1), number2 = starts_number(c2);
    if (number1 || number2) {
      // One number per side is the limit, even if a second one would match.
      if (number_seen) return OFFSETS_APART;
      number_seen = true;
      if (number1) i += support::parse_number(text1.substr(i), offset1, 1);
      if (number2) j += support::parse_number(text2.substr(j), offset2, 1);
      // "(x)" against "(1,x)": the missing offset is 0 and the comma after
      // the given one is passed over.
      if (number1 != number2 && depth > 0) {
        if (number1 && char_at(text1, i) == ',') ++i;
        if (number2 && char_at(text2, j) == ',') ++j;
      }
      continue;
    }
    // Past this point both characters are the same, so the state below needs only c1.
    if (c1 != c2) return OFFSETS_APART;
    if (c1 == '\0') break;
    if (c1 == '(') ++depth;
    if (c1 == ')') --depth;
    if (c1 == '[' || c1 == ']') bracket = true;
    if (std::isalpha(static_cast<unsigned char>(c1)) || c1 == '_') letter_seen = true;
    ++i;
    ++j;
  }
  // Widened so that adding a width cannot overflow.
  const std::int64_t o1 = offset1, o2 = offset2;
  const std::int64_t w1 = width1 == 0 ? 1 : width1, w2 = width2 == 0 ? 1 : width2;
  // Tested before the bracket, so equal texts through a pointer still count as equal. Widths play
  // no part here.
  if (o1 == o2) return OFFSETS_EQUAL;
  if (bracket) return OFFSETS_INDIRECT;
  // "(OFST-2,sp)" of width 1 against "(OFST-1,sp)": -2 + 1 = -1, so the second follows.
  if (o1 + w1 == o2) return OFFSETS_SECOND_FOLLOWS;
  if (o2 + w2 == o1) return OFFSETS_FIRST_FOLLOWS;
  // With positive widths, exact neighbours have already returned, so these ranges overlap: offsets
  // 0 and 1, both of width 2, end here.
  if (o2 <= o1 + w1 && o1 <= o2 + w2) return OFFSETS_TOUCH;
  return OFFSETS_APART;
}

std::string_view mask_register_name(std::uint32_t mask) {
  switch (mask) {
    case MASK_A: return "a";
    case MASK_XL: return "xl";
    case MASK_XH: return "xh";
    case MASK_X: return "x";
    case MASK_YL: return "yl";
    case MASK_YH: return "yh";
    case MASK_Y: return "y";
    default: return "?";
  }
}

bool is_numeric_immediate(std::string_view text) {
  if (!text.starts_with('#')) return false;
  std::size_t i = 1;
  if (char_at(text, i) == '+' || char_at(text, i) == '-') ++i;
  // Only the first digit is checked, so "#5+_v" passes as well.
  return is_digit(char_at(text, i));
}

// The new pair overwrites A, so the caller must know that its value is no longer needed. Without a
// separating comma the line stays as it is and the result is null.
LineNode* split_mov(Optimizer& optimizer, LineNode* line) {
  std::size_t comma = operand_comma(line->text);
  if (comma == NONE) return nullptr;
  std::string_view text = line->text;
  std::string load = "ld a,";
  load += text.substr(comma + 1);
  std::string store = "ld ";
  store += text.substr(0, comma);
  store += ",a";
  // The old line is the anchor for the insertion and owns the text being read, so it goes last.
  LineNode* first = optimizer.insert_line_after(line, optimizer.parse_line(load));
  optimizer.insert_line_after(first, optimizer.parse_line(store));
  optimizer.delete_line(line);
  return first;
}

}  // namespace optimizer
