#include "assembler/source_input.h"

#include <algorithm>

#include "assembler/assembler.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/statements.h"
#include "platform/platform.h"
#include "support/format.h"

namespace assembler {

std::unique_ptr<SourceText> SourceText::open(const std::string& path) {
  if (path.empty() || platform::file_status(path).kind == platform::FileKind::directory) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return nullptr;
  auto source = std::make_unique<SourceText>();
  char buffer[1 << 15];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) source->text_.append(buffer, count);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return nullptr;
  return source;
}

bool SourceText::next_line(std::string& line, bool& too_long) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  std::size_t stop = end == std::string::npos ? text_.size() : end;
  std::size_t length = stop - pos_;
  too_long = length > SOURCE_LINE_LIMIT;
  line.assign(text_, pos_, std::min(length, SOURCE_LINE_LIMIT));
  line += '\n';
  pos_ = end == std::string::npos ? text_.size() : end + 1;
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
    if (std::unique_ptr<SourceText> text = SourceText::open(candidate)) {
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
  input.assembly_line = 0;
  input.alternate = false;
  input.c_source = CSourceState{};
  assembler.position = {NO_FILE, 0};
}

bool input_nesting_allows(Assembler& assembler, std::string_view message) {
  if (assembler.input.stack.size() < INPUT_NESTING_LIMIT) return true;
  record_line_error(assembler, message);
  return false;
}

bool open_input_file(Assembler& assembler, std::string_view name) {
  InputState& input = assembler.input;
  if (!input_nesting_allows(assembler, "include nesting too deep")) return false;
  std::string path(name);
  std::unique_ptr<SourceText> text = SourceText::open(path);
  if (!text && !name.empty() && !support::is_path_separator(name.front()))
    text = search_include_directories(assembler, name, path);
  if (!text) {
    record_line_error(assembler, AsmError::CantOpen, name);
    return false;
  }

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
        ++assembler.global_line;
        ++input.assembly_line;
        note_assembled_line(assembler);
        update_position(assembler);
        return true;
      }
    } else if (top.file && !top.ended) {
      bool too_long = false;
      if (top.file->next_line(input.line, too_long)) {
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
