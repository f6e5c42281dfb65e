/*
 * Turns a command line into stored option values and a list of operands, driven by a table of
 * entries. parse_options walks the arguments and hands each option's text to Matcher, which takes
 * the first entry that fits, stores its value through the entry's pointer and goes on with what is
 * left, so "-ab" can be two options. Both work on one argument index, because an entry may take
 * the argument after its own. The tool name is shared state and has to be set before usage or
 * error texts are built.
 */
#include "support/options.h"

#include <cctype>

#include "platform/platform.h"
#include "support/fatal.h"

namespace support {

namespace {

constexpr std::size_t TOOL_NAME_LIMIT = 8;

// The flag is kept apart from the name because a path such as "bin/" gives an empty name that
// still counts as set.
struct ToolNameState {
  std::string name;
  bool set = false;
};

ToolNameState& tool_name_state() {
  static ToolNameState state;
  return state;
}

bool ends_pattern(char c) { return c == '\0' || c == ' ' || c == '\t'; }

// Past the end this yields '\0', which ends_pattern accepts, so patterns can be walked and looked
// ahead in without length checks.
char at(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// The value an entry gives to its variable (or appends to its list).
struct Value {
  // An entry without value marks leaves this 1, which is how a plain flag sets its int.
  std::int32_t number = 1;
  std::optional<std::string> text;
  bool force_number = false;  // "##"
};

void store(const OptionTarget& target, const Value& value) {
  std::visit(
      [&](auto* variable) {
        using T = std::remove_pointer_t<decltype(variable)>;
        // A text wins over a number unless "##" was seen; an int target takes the number in either
        // case.
        bool as_text = value.text && !value.force_number;
        if constexpr (std::is_same_v<T, int>) {
          *variable = value.number;
        } else if constexpr (std::is_same_v<T, TextOption>) {
          *variable = as_text ? *value.text : std::to_string(value.number);
        } else {
          if (variable->full()) fail_with("argument list overflow\n");
          variable->append(as_text ? *value.text : std::to_string(value.number));
        }
      },
      target);
}

// Reads an option's number; a character after the number is an error.
std::int32_t option_number(std::string_view text) {
  std::int32_t value = 0;
  std::size_t end = parse_number(text, value, 1);
  // The message ends with the offending character: "12kb" stops at position 2 and reports "12k".
  // Empty text passes and gives 0.
  if (end < text.size()) fail_with("invalid number: " + std::string(text.substr(0, end + 1)) + "\n");
  return value;
}

// Holds views, not copies, so the arguments and the table must outlive it and stay unchanged
// during parsing.
class Matcher {
 public:
  Matcher(std::span<const std::string> arguments, std::span<const OptionEntry> table)
      : arguments_(arguments), table_(table) {}

  // Matches one argument's text chunk by chunk; index is the argument's
  // position and moves past arguments that "*" or "#" take. False when a
  // chunk matches no entry (unmatched_ then holds the chunk).
  bool match_argument(std::string_view text, std::size_t& index) {
    std::string_view chunk = text;
    while (!chunk.empty()) {
      std::size_t used = 0;
      const OptionEntry* found = nullptr;
      Value value;
      for (const OptionEntry& entry : table_) {
        // A failed entry may already have written a text or a number, so each one starts afresh;
        // the index is tried on a copy for the same reason.
        value = Value{};
        std::size_t taken_index = index;
        if (match_entry(entry.text, chunk, value, used, taken_index)) {
          found = &entry;
          index = taken_index;
          break;
        }
      }
      if (found == nullptr) {
        // The index still names this argument: an entry moves it only once the chunk is used up,
        // and then no chunk is left to fail.
        unmatched_ = chunk;
        return false;
      }
      store(found->target, value);
      chunk.remove_prefix(used);
    }
    return true;
  }

  std::string_view unmatched() const { return unmatched_; }

 private:
  // Walks one pattern against the chunk. used receives how much of the
  // chunk the entry consumed.
  bool match_entry(std::string_view entry, std::string_view chunk, Value& value, std::size_t& used,
                   std::size_t& index) {
    std::size_t p = 0, c = 0;
    if (at(entry, 0) == '<') p = 1;
    for (;;) {
      char pc = at(entry, p);
      // ">" merely ends the pattern here; whether the value is appended or overwrites is decided
      // by the target's type in store.
      if (ends_pattern(pc) || pc == '>') {
        used = c;
        return true;
      }
      if (pc == '*') {
        value.text = std::string(next_text(chunk, c, index));
        ++p;
      } else if (pc == '#') {
        if (at(entry, p + 1) == '#') {
          value.force_number = true;
          ++p;
        }
        // The number is checked at once, so a bad one ends the run even if a later entry would
        // have matched the same text.
        value.number = option_number(next_text(chunk, c, index));
        ++p;
      } else if (pc == '?') {
        // Unlike "*" and "#", this never takes the next argument: at the end of the chunk the
        // value is 0. The cast keeps characters in 0 to 255.
        value.number = c < chunk.size() ? static_cast<unsigned char>(chunk[c++]) : 0;
        ++p;
      } else {
        if (c >= chunk.size() || chunk[c] != pc) return false;
        ++c;
        ++p;
      }
    }
  }

  // The rest of the chunk, or when nothing is left the next argument whole.
  std::string_view next_text(std::string_view chunk, std::size_t& c, std::size_t& index) {
    // With a pattern "o*", "-oout" gives "out" and leaves the index alone, while "-o" followed by
    // "out" advances it by one. The next argument is taken even if it begins with "-"; with none
    // left the result is empty.
    if (c < chunk.size()) {
      std::string_view rest = chunk.substr(c);
      c = chunk.size();
      return rest;
    }
    if (index + 1 < arguments_.size()) return arguments_[++index];
    return {};
  }

  std::span<const std::string> arguments_;
  std::span<const OptionEntry> table_;
  std::string_view unmatched_;
};

}  // namespace

void options_hook() {}

void set_tool_name(std::string_view program_path) {
  std::size_t cut = last_path_separator(program_path);
  if (cut != std::string_view::npos) program_path.remove_prefix(cut + 1);
  std::string name;
  for (char c : program_path) {
    if (c == '.' || name.size() == TOOL_NAME_LIMIT) break;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  tool_name_state().name = std::move(name);
  tool_name_state().set = true;
}

const std::string& tool_name() { return tool_name_state().name; }
bool tool_name_is_set() { return tool_name_state().set; }

std::string banner_text(const ToolInfo& tool) {
  std::string text = "VARNOK Software";
  // An empty banner leaves a single blank before the version, and one that already begins with a
  // blank gets no second.
  if (!tool.banner.empty()) {
    if (tool.banner.front() != ' ') text += ' ';
    text += tool.banner;
  }
  text += ' ';
  text += tool.version;
  return text;
}

void print_banner(const ToolInfo& tool) { platform::write_stderr(banner_text(tool)); }

std::string usage_text(const ToolInfo& tool, const char* operands_word, std::span<const OptionEntry> table) {
  std::string text;
  // Without an operands word only the option lines are produced.
  if (operands_word != nullptr) {
    text += banner_text(tool);
    text += "\nusage: ";
    text += tool_name();
    text += " [options] ";
    text += operands_word;
    text += '\n';
  }
  for (const OptionEntry& entry : table) {
    // Hidden entries are left out of the list only; the matcher still accepts them.
    if (entry.text.starts_with('<')) continue;
    text += "    ";
    if (!entry.text.starts_with('+')) text += '-';
    text += entry.text;
    text += '\n';
  }
  return text;
}

std::string version_text(const ToolInfo& tool) {
  std::string text = banner_text(tool);
  text += " - ";
  text += tool.date;
  text += " - Win32\n";
  return text;
}

std::vector<std::string> parse_options(std::string_view program, std::span<const std::string> arguments,
                                       const ToolInfo& tool, const char* operands_word,
                                       std::span<const OptionEntry> table) {
  const bool configuration = operands_word == nullptr;
  // A name set earlier by the tool is kept; otherwise it must be set here, ahead of the messages
  // below that use it.
  if (!tool_name_is_set()) set_tool_name(program);
  options_hook();

  Matcher matcher(arguments, table);
  bool option_seen = false;
  std::size_t index = 0;
  for (; index < arguments.size(); ++index) {
    std::string_view argument = arguments[index];
    std::string_view text;
    if (argument.starts_with('-')) {
      // A lone "-" is kept as the first operand, whereas "--" is dropped and everything after it
      // is an operand.
      if (argument == "-") break;
      if (argument == "--") {
        ++index;
        break;
      }
      text = argument.substr(1);
    } else if (argument.starts_with('+')) {
      text = argument;
    } else {
      break;
    }
    // These prefixes are tested before the table, so an entry that begins with "help" or "vers"
    // after its "-" cannot be reached.
    if (text.starts_with("help")) fail_with(usage_text(tool, operands_word, table));
    if (text.starts_with("vers")) fail_with(version_text(tool));
    option_seen = true;
    if (!matcher.match_argument(text, index)) {
      if (configuration) break;
      std::string message = tool_name() + ": unknown option ";
      if (!matcher.unmatched().starts_with('+')) message += '-';
      message += matcher.unmatched();
      message += '\n';
      fail_with(message);
    }
  }

  std::vector<std::string> operands(arguments.begin() + static_cast<std::ptrdiff_t>(index), arguments.end());
  if (configuration) return operands;
  expand_wildcards(operands);
  // Tested after expansion, so patterns that expand to nothing count as no operands. A single
  // option is enough to suppress the usage text.
  if (!option_seen && operands.empty()) fail_with(usage_text(tool, operands_word, table));
  return operands;
}

std::size_t parse_number(std::string_view text, std::int32_t& value, int base) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  auto hex_prefix = [&] { return at(text, i) == '0' && (at(text, i + 1) == 'x' || at(text, i + 1) == 'X'); };
  if (base == 1) {
    if (hex_prefix()) {
      base = 16;
      i += 2;
    } else if (at(text, i) == '0') {
      // The zero is left to be read as a digit, so a lone "0" still counts as taken; "017" gives 1
      // * 8 + 7 = 15.
      base = 8;
    } else {
      base = 10;
    }
  } else if (base == 16 && hex_prefix()) {
    i += 2;
  }
  // Digits 0-9 are taken in every base (09 reads as 9 in base 8); the sum
  // wraps in 32 bits.
  std::uint32_t sum = 0;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (std::isalpha(c) && static_cast<int>(std::tolower(c) - 'a' + 10) < base)
      digit = static_cast<unsigned>(std::tolower(c) - 'a' + 10);
    else
      break;
    sum = sum * static_cast<std::uint32_t>(base) + digit;
  }
  // Negating while unsigned is defined for every sum, including 0x80000000, where the signed form
  // would overflow.
  if (negative) sum = 0u - sum;
  value = static_cast<std::int32_t>(sum);
  return i;
}

}  // namespace support
