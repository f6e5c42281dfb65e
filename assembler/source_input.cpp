#include "assembler/source_input.h"

#include <algorithm>

#include "assembler/assembler.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/statements.h"
#include "platform/platform.h"
#include "support/format.h"

namespace assembler {

std::shared_ptr<const std::string> SourceText::read(const std::string& path) {
  if (path.empty() || platform::file_status(path).kind == platform::FileKind::directory) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return nullptr;
  auto text = std::make_shared<std::string>();
  char buffer[1 << 15];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, count);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return nullptr;
  return text;
}

bool SourceText::next_line(std::string& line, bool& too_long) {
  if (pos_ >= text_->size()) return false;
  const std::string& text = *text_;
  std::size_t end = text.find('\n', pos_);
  std::size_t stop = end == std::string::npos ? text.size() : end;
  std::size_t length = stop - pos_;
  too_long = length > SOURCE_LINE_LIMIT;
  line.assign(text, pos_, std::min(length, SOURCE_LINE_LIMIT));
  line += '\n';
  pos_ = end == std::string::npos ? text.size() : end + 1;
  return true;
}

namespace {

FileRecord* current_record(Assembler& assembler) {
  InputState& input = assembler.input;
  if (input.stack.empty() || input.stack.back().record >= input.records.size()) return nullptr;
  return &input.records[input.stack.back().record];
}

// Where the message of the line just delivered points.
void update_position(Assembler& assembler) {
  InputState& input = assembler.input;
  if (input.alternate) {
    assembler.position = {input.alternate_file, input.assembly_line - input.alternate_base};
  } else if (const FileRecord* record = current_record(assembler)) {
    assembler.position = {record->file, record->line};
  } else {
    assembler.position = {NO_FILE, 0};
  }
}

// A later pass finds a file's record again: the next one of the name after
// the record found last, else the first one of the name.
std::size_t find_record(InputState& input, const std::string& name) {
  std::size_t start = input.last_found == NO_RECORD ? 0 : input.last_found + 1;
  for (std::size_t i = start; i < input.records.size(); ++i)
    if (input.records[i].name == name) return i;
  for (std::size_t i = 0; i < start && i < input.records.size(); ++i)
    if (input.records[i].name == name) return i;
  return NO_RECORD;
}

// A file's text, read in the first pass that opens it.
std::unique_ptr<SourceText> open_text(Assembler& assembler, const std::string& path) {
  auto& texts = assembler.input.texts;
  auto found = texts.find(path);
  if (found == texts.end()) {
    std::shared_ptr<const std::string> text = SourceText::read(path);
    if (!text) return nullptr;
    found = texts.emplace(path, std::move(text)).first;
  }
  return std::make_unique<SourceText>(found->second);
}

std::unique_ptr<SourceText> search_include_directories(Assembler& assembler, std::string_view name,
                                                       std::string& found) {
  for (const std::string& directory : assembler.input.include_directories) {
    if (directory.size() + 1 + name.size() >= INCLUDE_PATH_LIMIT) {
      record_line_error(assembler, AsmError::PathTooLong, std::string_view(directory).substr(0, 40));
      continue;
    }
    std::string candidate = directory;
    candidate += platform::PATH_SEPARATOR;
    candidate += name;
    if (std::unique_ptr<SourceText> text = open_text(assembler, candidate)) {
      found = std::move(candidate);
      return text;
    }
  }
  return nullptr;
}

// Reads one line of the C source, keeping at most C_SOURCE_LINE_LIMIT
// characters; false at the end of the file.
bool read_c_line(std::FILE* file, std::string& text) {
  text.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (text.size() < C_SOURCE_LINE_LIMIT) text.push_back(static_cast<char>(c));
  }
  text.push_back('\n');
  return any;
}

// The next pending C source line as a comment line, if one is due.
bool deliver_c_source_line(Assembler& assembler) {
  CSourceState& c_source = assembler.input.c_source;
  std::string text;
  while (c_source.remaining > 0) {
    if (!c_source.file || !read_c_line(c_source.file.get(), text)) {
      c_source.remaining = 0;
      break;
    }
    ++c_source.lines_read;
    if (c_source.lines_read != c_source.wanted) continue;
    assembler.input.line =
        support::format(";%s%ld ", c_source.wanted < 100000 ? " " : "", static_cast<long>(c_source.wanted));
    assembler.input.line += text;
    ++c_source.wanted;
    --c_source.remaining;
    return true;
  }
  return false;
}

void pop_input(Assembler& assembler) {
  InputState& input = assembler.input;
  InputEntry entry = std::move(input.stack.back());
  input.stack.pop_back();
  if (entry.expansion) {
    // A fault found at the end of an expansion belongs to its last line.
    end_expansion(assembler, *entry.expansion);
    if (assembler.diagnostics.has_latched()) flush_line_error(assembler);
  }
  // Back in a file, lines are listed again.
  if (!input.stack.empty() && input.stack.back().file)
    assembler.listing_state.bits &= static_cast<std::uint8_t>(~listing_bit::UNLISTED_EXPANSION);
}

// Ends the inputs from the stack entry first on after the current line, as
// end, mexit and rexit do; read_asm_line then closes them in turn.
void end_inputs_from(Assembler& assembler, std::size_t first) {
  auto& stack = assembler.input.stack;
  for (std::size_t i = first; i < stack.size(); ++i) {
    if (stack[i].expansion)
      stack[i].expansion->ending = true;
    else
      stack[i].ended = true;
  }
}

// Counts one unit of the pass's expansion budget. When it is spent: the
// error (in every pass) and the end of all input of the pass.
bool spend_expansion_budget(Assembler& assembler) {
  InputState& input = assembler.input;
  if (++input.expansion_spent <= input.expansion_budget) return true;
  force_line_error(assembler, "expansion limit exceeded");
  end_inputs_from(assembler, 0);
  return false;
}

// Refuses one more file or expansion: the message (in every pass), and
// every input opened from the operand's source ends.
bool refuse_nesting(Assembler& assembler, std::string_view message) {
  force_line_error(assembler, message);
  end_inputs_from(assembler, 1);
  return false;
}

// At the nesting limit: a macro or file found more than once on the stack
// called or included itself, and is remembered as a runaway for the pass.
void remember_runaways(InputState& input) {
  std::unordered_map<const MacroDefinition*, int> macro_count;
  std::unordered_map<std::string_view, int> file_count;
  for (const InputEntry& entry : input.stack) {
    if (entry.expansion && !entry.expansion->repeat) {
      if (++macro_count[entry.expansion->body.get()] == 2) input.runaway_macros.insert(entry.expansion->body);
    } else if (entry.file && entry.record < input.records.size()) {
      const std::string& name = input.records[entry.record].name;
      if (++file_count[name] == 2) input.runaway_files.insert(name);
    }
  }
}

// Whether one more file or expansion fits under the nesting limit and the
// expansion budget.
bool input_nesting_allows(Assembler& assembler, std::string_view message) {
  InputState& input = assembler.input;
  if (input.stack.size() < INPUT_NESTING_LIMIT) return spend_expansion_budget(assembler);
  remember_runaways(input);
  return refuse_nesting(assembler, message);
}

// A decimal number of the .source range; false when there is none.
bool decimal(std::string_view text, std::size_t& pos, std::int32_t& value) {
  std::size_t start = pos;
  std::int64_t sum = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (sum < 0x7FFFFFFF) sum = sum * 10 + (text[pos] - '0');
    ++pos;
  }
  value = static_cast<std::int32_t>(std::min<std::int64_t>(sum, 0x7FFFFFFF));
  return pos > start;
}

}  // namespace

void reset_input_for_operand(Assembler& assembler) {
  assembler.input.records.clear();
  reset_input_for_pass(assembler);
}

void reset_input_for_pass(Assembler& assembler) {
  InputState& input = assembler.input;
  input.stack.clear();
  input.last_found = NO_RECORD;
  input.source_record = NO_RECORD;
  input.line.clear();
  input.skip_shadowing = false;
  input.expansion_spent = 0;
  input.runaway_macros.clear();
  input.runaway_files.clear();
  input.assembly_line = 0;
  input.alternate = false;
  input.c_source = CSourceState{};
  assembler.position = {NO_FILE, 0};
}

bool macro_nesting_allows(Assembler& assembler, const std::shared_ptr<const MacroDefinition>& body) {
  constexpr std::string_view message = "macro nesting too deep";
  if (body && assembler.input.runaway_macros.contains(body)) return refuse_nesting(assembler, message);
  return input_nesting_allows(assembler, message);
}

bool open_input_file(Assembler& assembler, std::string_view name) {
  InputState& input = assembler.input;
  if (!input_nesting_allows(assembler, "include nesting too deep")) return false;
  std::string path(name);
  std::unique_ptr<SourceText> text = open_text(assembler, path);
  if (!text && !name.empty() && !support::is_path_separator(name.front()))
    text = search_include_directories(assembler, name, path);
  if (!text) {
    record_line_error(assembler, AsmError::CantOpen, name);
    return false;
  }
  if (input.runaway_files.contains(path)) return refuse_nesting(assembler, "include nesting too deep");

  std::size_t record = assembler.pass == 0 ? NO_RECORD : find_record(input, path);
  if (record == NO_RECORD) {
    input.records.push_back(FileRecord{path, assembler.file_names.intern(path), 0});
    record = input.records.size() - 1;
    if (assembler.pass == 0 && input.dependencies != nullptr) input.dependencies->add(path);
  }
  input.last_found = record;
  input.records[record].line = 0;
  InputEntry entry;
  entry.record = record;
  entry.file = std::move(text);
  input.stack.push_back(std::move(entry));
  return true;
}

void push_expansion(Assembler& assembler, std::unique_ptr<MacroExpansion> expansion) {
  InputState& input = assembler.input;
  InputEntry entry;
  entry.record = input.stack.empty() ? NO_RECORD : input.stack.back().record;
  entry.expansion = std::move(expansion);
  input.stack.push_back(std::move(entry));
}

bool read_asm_line(Assembler& assembler) {
  InputState& input = assembler.input;
  input.skip_shadowing = false;
  for (;;) {
    if (deliver_c_source_line(assembler)) {
      ++assembler.global_line;
      return true;
    }
    if (input.stack.empty()) return false;
    InputEntry& top = input.stack.back();
    if (top.expansion) {
      if (!assembler.listing_state.mlist) assembler.listing_state.bits |= listing_bit::UNLISTED_EXPANSION;
      if (!top.expansion->ending && expand_macro_line(assembler, *top.expansion, input.line)) {
        if (!spend_expansion_budget(assembler)) continue;
        ++assembler.global_line;
        ++input.assembly_line;
        note_assembled_line(assembler);
        update_position(assembler);
        return true;
      }
    } else if (top.file && !top.ended) {
      bool too_long = false;
      if (top.file->next_line(input.line, too_long)) {
        // The operand's own source is read once a pass, whatever its size.
        if (input.stack.size() > 1 && !spend_expansion_budget(assembler)) continue;
        ++input.records[top.record].line;
        ++assembler.global_line;
        ++input.assembly_line;
        note_assembled_line(assembler);
        update_position(assembler);
        if (too_long) record_line_error(assembler, "line too long");
        return true;
      }
    }
    pop_input(assembler);
  }
}

std::vector<MacroExpansion*> current_expansions(Assembler& assembler) {
  std::vector<MacroExpansion*> expansions;
  auto& stack = assembler.input.stack;
  for (auto it = stack.rbegin(); it != stack.rend() && it->expansion; ++it) expansions.push_back(it->expansion.get());
  return expansions;
}

std::int32_t source_lines_read(const Assembler& assembler) {
  const InputState& input = assembler.input;
  return input.source_record < input.records.size() ? input.records[input.source_record].line : 0;
}

std::int32_t current_file_line(const Assembler& assembler) {
  const InputState& input = assembler.input;
  if (input.stack.empty() || input.stack.back().record >= input.records.size()) return 0;
  return input.records[input.stack.back().record].line;
}

void directive_include(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, "bad file name");
    push_back_token(assembler, token);
    return;
  }
  std::string name = assembler.lexer.string;
  open_input_file(assembler, name);
  ++assembler.local_scope;
}

void directive_end(Assembler& assembler) {
  auto& stack = assembler.input.stack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (it->file) {
      it->ended = true;
      return;
    }
  }
}

void directive_source(Assembler& assembler) {
  assembler.listing_state.bits |= listing_bit::LINE_NOT_LISTED;
  // C source lines go into the listing only.
  if ((assembler.listing_state.bits & listing_bit::WRITTEN) == 0) {
    skip_rest_of_statement(assembler);
    return;
  }
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, AsmError::MissingString);
    push_back_token(assembler, token);
    return;
  }
  std::string_view text = assembler.lexer.string;
  std::size_t colon = text.rfind(':');
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool good = colon != std::string_view::npos;
  if (good) {
    std::size_t pos = colon + 1;
    good = decimal(text, pos, first);
    last = first;
    if (good && pos < text.size() && text[pos] == '-') {
      ++pos;
      good = decimal(text, pos, last);
    }
    good = good && pos == text.size();
  }
  if (!good) {
    record_line_error(assembler, "bad .source directive");
    return;
  }

  CSourceState& c_source = assembler.input.c_source;
  std::string name(text.substr(0, colon));
  if (!c_source.file || c_source.name != name) {
    c_source = CSourceState{};
    // The C source is read again from its start when a range goes back: a
    // directory, a pipe or a device is no such file.
    if (platform::file_status(name).kind == platform::FileKind::regular)
      c_source.file.reset(std::fopen(name.c_str(), "r"));
    if (!c_source.file) {
      record_line_error(assembler, "can't open source %s", name);
      return;
    }
    c_source.name = std::move(name);
  }
  std::string request = std::to_string(first) + "-" + std::to_string(last);
  bool single = first == last;
  if (request == c_source.last_request || (single && first == c_source.lines_read)) return;
  c_source.last_request = std::move(request);
  if (first <= c_source.lines_read) {
    std::rewind(c_source.file.get());
    c_source.lines_read = 0;
  }
  c_source.wanted = first;
  c_source.remaining = last >= first ? last - first + 1 : 0;
}

void directive_sfile(Assembler& assembler) {
  InputState& input = assembler.input;
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    push_back_token(assembler, token);
    input.alternate = false;
    return;
  }
  std::string name = assembler.lexer.string;
  if (!asm_expect_token(assembler, TokenCode::Comma)) {
    input.alternate = false;
    return;
  }
  ExpressionValue line = parse_expression(assembler);
  if (line.is_relocatable()) {
    record_line_error(assembler, AsmError::RelocatableNotAllowed);
    input.alternate = false;
    return;
  }
  // The next line is that line of that file.
  input.alternate = true;
  input.alternate_file = assembler.file_names.intern(name);
  input.alternate_base = input.assembly_line + 1 - line.value;
}

}  // namespace assembler
