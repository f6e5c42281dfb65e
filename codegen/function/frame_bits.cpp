#include "codegen/function/frame_bits.h"

#include <array>

#include "codegen/output/formatter.h"

namespace codegen {

namespace {

// mnemonic, replacement: "@" stands for the stack operand, "^" for the
// branch target of the two branching forms.
struct FrameBitForm {
  std::string_view mnemonic;
  std::string_view replacement;
};

constexpr std::array<FrameBitForm, 7> FRAME_BIT_FORMS{{
    {"bres", " clr @"},
    {"bset", " clr @; inc @"},
    {"bcpl", " dec @; neg @"},
    {"bccm", " clr @; rlc @"},
    {"btst", " neg @; neg @"},
    {"btjt", " tnz @; jrne ^"},
    {"btjf", " tnz @; jreq ^"},
}};

bool ends_operand(std::string_view text, std::size_t at) {
  return at >= text.size() || text[at] == ';' || text[at] == FRAGMENT_END;
}

// The length of the instruction at text[at] (its leading blank included)
// when it is a bit instruction on a stack slot, with its replacement; 0
// otherwise.
std::size_t match_frame_bit(std::string_view text, std::size_t at, std::string& replacement) {
  if (text[at] != ' ') return 0;
  for (const FrameBitForm& form : FRAME_BIT_FORMS) {
    std::string_view rest = text.substr(at + 1);
    if (!rest.starts_with(form.mnemonic) || rest.size() <= form.mnemonic.size() + 1) continue;
    rest.remove_prefix(form.mnemonic.size());
    if (rest[0] != ' ' || rest[1] != '(') return 0;
    std::size_t close = rest.find(')');
    if (close == std::string_view::npos) return 0;
    std::string_view operand = rest.substr(1, close);
    if (!operand.ends_with(",sp)")) return 0;
    std::size_t end = close + 1;
    std::string_view target;
    bool branches = form.replacement.find('^') != std::string_view::npos;
    if (branches) {
      if (end >= rest.size() || rest[end] != ',') return 0;
      std::size_t label = end + 1;
      end = label;
      while (!ends_operand(rest, end)) ++end;
      target = rest.substr(label, end - label);
      if (target.empty() || target[0] == '#') return 0;
    } else if (!ends_operand(rest, end)) {
      return 0;  // a bit number follows: not a bit object
    }
    replacement.clear();
    for (char c : form.replacement) {
      if (c == '@') replacement += operand;
      else if (c == '^') replacement += target;
      else replacement += c;
    }
    return 1 + form.mnemonic.size() + end;
  }
  return 0;
}

}  // namespace

std::string replace_frame_bit_instructions(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool verbatim = false;
  std::string replacement;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == CODE_VERBATIM) verbatim = !verbatim;
    if (!verbatim) {
      if (std::size_t length = match_frame_bit(text, i, replacement); length != 0) {
        out += replacement;
        i += length;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace codegen
