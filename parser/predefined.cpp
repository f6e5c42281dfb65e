/*
 * Replaces a special name in a token list by one computed token. A switch on the number from find
 * builds the new text, then the tokens it stands for are erased and the new one is inserted. Date
 * and time draw on one stored clock reading, while the file name and line number are asked of the
 * input at each expansion.
 */
#include "parser/predefined.h"

#include "parser/diagnostics.h"
#include "parser/macros.h"
#include "parser/options.h"
#include "parser/source_input.h"
#include "parser/tokenizer.h"
#include "support/format.h"

namespace parser {

namespace {

constexpr std::array<const char*, 12> MONTH_NAMES{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string doubled_backslashes(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c == '\\') text += '\\';
    text += c;
  }
  return text;
}

int SpecialNames::find(std::string_view name) {
  // The table holds names of 7 and 8 characters, so other lengths are turned away before the
  // search. An entry of another length would need this test widened.
  if (name.size() != 7 && name.size() != 8) return 0;
  for (const SpecialName& special : SPECIAL_NAME_TABLE)
    if (special.name == name) return special.number;
  return 0;
}

bool SpecialNames::is_defined(std::string_view name) const { return find(name) != 0 || macros_.find(name) != nullptr; }

const std::tm& SpecialNames::clock() {
  if (!clock_) {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // A failed conversion leaves a cleared time, which gives "Jan  0 1900" and "00:00:00".
    clock_ = local != nullptr ? *local : std::tm{};
  }
  return *clock_;
}

TokenList::iterator SpecialNames::expand(TokenList& list, TokenList::iterator name) {
  PpToken replacement = *name;
  replacement.no_expand = false;
  auto last = name;  // the last token replaced
  switch (find(name->text)) {
    case DEFINED: {
      replacement.kind = TokenKind::number;
      replacement.text = "0";
      auto operand = std::next(name);
      const bool parenthesised = operand != list.end() && operand->is(TokenKind::left_paren);
      if (parenthesised) ++operand;
      // On a bad operand last still equals name, so "defined" alone becomes 0 and a "(" after it
      // stays in the list.
      if (operand == list.end() || !operand->is(TokenKind::identifier)) {
        diagnostics_.report("bad defined syntax");
        break;
      }
      if (is_defined(operand->text)) replacement.text = "1";
      last = operand;
      if (parenthesised) {
        const auto close = std::next(operand);
        // Without the ")" the 0 or 1 already found is kept, and the replacement ends at the
        // operand.
        if (close == list.end() || !close->is(TokenKind::right_paren))
          diagnostics_.report("missing ) in defined expansion");
        else
          last = close;
      }
      break;
    }
    case 2: {
      const std::tm& now = clock();
      replacement.kind = TokenKind::string;
      // A day below 10 is padded with a blank, and the modulo keeps the index inside the table.
      replacement.text = tokenizer_.save_text(support::format(
          "\"%s %2d %d\"", MONTH_NAMES[static_cast<std::size_t>(now.tm_mon) % 12], now.tm_mday, now.tm_year + 1900));
      break;
    }
    case 3: {
      const std::tm& now = clock();
      replacement.kind = TokenKind::string;
      replacement.text =
          tokenizer_.save_text(support::format("\"%02d:%02d:%02d\"", now.tm_hour, now.tm_min, now.tm_sec));
      break;
    }
    case 4:
      replacement.kind = TokenKind::string;
      replacement.text = tokenizer_.save_text('"' + doubled_backslashes(input_.current_file_name()) + '"');
      break;
    case 5:
      replacement.kind = TokenKind::number;
      replacement.text = tokenizer_.save_text(std::to_string(input_.current_line()));
      break;
    case 6:
      replacement.kind = TokenKind::number;
      replacement.text = "1";
      break;
    case 7:
      replacement.kind = TokenKind::number;
      replacement.text = tokenizer_.save_text(std::to_string(option_bits(options_)));
      break;
    case 8:
      replacement.kind = TokenKind::string;
      replacement.text = "\"STM8\"";
      break;
    default:
      return std::next(name);
  }
  // For "defined(X) && Y" four tokens go, 0 or 1 is inserted before "&&", and the position of "&&"
  // is returned.
  auto after = list.erase(name, std::next(last));
  list.insert(after, replacement);
  return after;
}

}  // namespace parser
