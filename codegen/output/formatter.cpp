/*
 * Expands the compact notation into assembler lines, one character at a time, and buffers the
 * result. asm_printf sets up an argument cursor and runs format_text, which calls itself for
 * nested texts and inserted words and sends its output to put_out_char. Modes such as comment,
 * verbatim or a waiting "%" live in g.formatter, so they carry over from one call to the next. The
 * buffer is written out when it is full, so the last characters reach the sink only through
 * flush_output.
 */
#include "codegen/output/formatter.h"

#include <span>

#include "codegen/generator.h"
#include "codegen/strlib/strlib.h"

namespace codegen {

namespace {

// The arguments of one top-level call, shared by the texts it inserts.
struct ArgCursor {
  std::span<const FormatArg> args;
  std::size_t next = 0;

  // Running out of arguments or meeting the wrong kind is an internal error; arguments left over
  // at the end of a call are not noticed.
  const FormatArg& take(Generator& g, bool text) {
    if (next >= args.size() || args[next].is_text() != text) internal_error(g, "FORMAT");
    return args[next++];
  }
};

bool format_text(Generator& g, std::string_view text, ArgCursor& cursor);

// Formats with a cursor of its own, so that words the formatter inserts cannot use up the caller's
// arguments.
void format_own(Generator& g, std::string_view text, std::initializer_list<FormatArg> args = {}) {
  ArgCursor cursor{std::span<const FormatArg>(args.begin(), args.size())};
  format_text(g, text, cursor);
}

// Without wide only the low 16 bits count. The negative base selects signed output: 0xFFFF gives
// -1 for "%i" (base -10) and 65535 for "%u" (base 10).
std::string number_text(std::int64_t value, bool wide, int base) {
  char buffer[strlib::NUMBER_TEXT_MAX];
  std::size_t n = wide ? strlib::long_to_base(buffer, static_cast<std::int32_t>(value), base)
                       : strlib::short_to_base(buffer, static_cast<std::uint16_t>(value), static_cast<std::int16_t>(base));
  return std::string(buffer, n);
}

std::string_view directive_word(char c) {
  switch (c) {
    case 'E': return " .dentry ";
    case 'F': return " .dendfn ";
    case 'G': return " .dfile ";
    case 'I': return " .dline ";
    case 'J': return " .dstart ";
    case 'O': return " .dopt ";
    case 'Q': return " .dquit ";
    case 'S': return " .dstring ";
    case 'T': return " .dtable ";
    default: return {};
  }
}

// One specifier character after "%". Returns false when c is not one, so
// that the caller writes "%" and handles c as ordinary text.
bool specifier(Generator& g, char c, ArgCursor& cursor) {
  switch (c) {
    case '%': put_out_char(g, '%'); return true;
    case '~': put_out_char(g, '~'); return true;
    case 'i': write_chars(g, number_text(cursor.take(g, false).number(), false, -10)); return true;
    case 'l': write_chars(g, number_text(cursor.take(g, false).number(), true, -10)); return true;
    case 'u': write_chars(g, number_text(cursor.take(g, false).number(), false, 10)); return true;
    case 'o': write_chars(g, number_text(cursor.take(g, false).number(), false, 8)); return true;
    case 'n': {
      std::string label = label_text(static_cast<std::uint16_t>(cursor.take(g, false).number()));
      format_text(g, label, cursor);
      return true;
    }
    // The inserted text may hold specifiers itself; they take the arguments that follow this one.
    // A backquote in it ends only the inserted text, because the result of format_text is dropped
    // here.
    case 'p': {
      std::string_view text = cursor.take(g, true).text();
      format_text(g, text, cursor);
      return true;
    }
    default: break;
  }
  std::string_view word = directive_word(c);
  if (word.empty()) return false;
  format_text(g, word, cursor);
  return true;
}

void line_end(Generator& g) {
  FormatterState& s = g.formatter;
  put_out_char(g, '\n');
  s.comment = false;
  if (s.pending_label != 0) {
    std::uint16_t label = s.pending_label;
    // Cleared before the label is written: the ";" in that format comes back into line_end, which
    // would otherwise define the same label again without end.
    s.pending_label = 0;
    format_own(g, "%p:;", {label_text(label)});
  }
}

bool format_text(Generator& g, std::string_view text, ArgCursor& cursor) {
  FormatterState& s = g.formatter;
  for (char c : text) {
    // Tested before everything else, so that "%", ";" and even a zero byte lose their meaning
    // between the marks.
    if (s.verbatim) {
      if (c == CODE_VERBATIM) s.verbatim = false;
      else put_out_char(g, c);
      continue;
    }
    // The "%" may have come from an earlier call. If c is no specifier, the "%" is written and c
    // goes on through the tests below as ordinary text.
    if (s.pending_percent) {
      s.pending_percent = false;
      if (specifier(g, c, cursor)) continue;
      put_out_char(g, '%');
    }
    if (s.skip_sigil) {
      s.skip_sigil = false;
      if (c == '@' || c == '^' || c == '&' || c == '!') continue;
    }
    // The unsigned value keeps bytes from 0x80 up out of the mnemonic range. Code 9 gives index 1,
    // "ldf ", whose blank becomes a tab. Raw tab and newline characters also fall in this range,
    // so ready-made lines must not pass through here.
    auto code = static_cast<unsigned char>(c);
    if (code >= static_cast<unsigned char>(CODE_FIRST_MNEMONIC) && code < ' ') {
      put_out_char(g, '\t');
      format_text(g, MNEMONIC_TABLE[code - static_cast<unsigned char>(CODE_FIRST_MNEMONIC)], cursor);
      continue;
    }
    switch (c) {
      case '\0': return true;
      case FRAGMENT_END: return false;
      case CODE_FILLER: break;
      case CODE_BYTE_6: put_out_char(g, CODE_VERBATIM); break;
      case CODE_BYTE_0: put_out_char(g, '\0'); break;
      // The branch written so far gets the new label as its target and so skips the jump that
      // follows. With label 1, " jrne", code 5 and " c~x;" give the lines "jrne L1", "jpf c_x" and
      // "L1:". pending_label is set only after the first line end, or the label would be defined
      // before the jump.
      case CODE_LONG_BRANCH: {
        std::uint16_t label = new_label(g);
        format_own(g, " %p;", {label_text(label)});
        format_own(g, g.run.scross_off ? " jp" : " jpf");
        s.pending_label = label;
        break;
      }
      case CODE_VERBATIM: s.verbatim = true; break;
      case CODE_CALL: format_own(g, g.options.far_library ? " callf " : " call "); break;
      case ' ': put_out_char(g, s.comment ? ' ' : '\t'); break;
      case '$': put_out_char(g, '*'); break;
      case '%': s.pending_percent = true; break;
      case '/':
        put_out_char(g, ';');
        s.comment = true;
        break;
      case ';': line_end(g); break;
      case '<':
        put_out_char(g, '_');
        s.skip_sigil = true;
        break;
      case '>': put_out_char(g, 'L'); break;
      case '{': put_out_char(g, '~'); break;
      case '~': put_out_char(g, '_'); break;
      default: put_out_char(g, c); break;
    }
  }
  return true;
}

}  // namespace

bool asm_printf(Generator& g, std::string_view format, std::initializer_list<FormatArg> args) {
  return asm_printf(g, format, std::span<const FormatArg>(args.begin(), args.size()));
}

bool asm_printf(Generator& g, std::string_view format, std::span<const FormatArg> args) {
  ArgCursor cursor{args};
  return format_text(g, format, cursor);
}

void put_out_char(Generator& g, char c) {
  OutputBuffer& out = g.output;
  // The write happens when a character finds the buffer full, so the 129th one sends out the first
  // 128.
  if (out.count == out.data.size()) {
    std::size_t n = out.count;
    out.count = 0;
    if (out.sink == nullptr || std::fwrite(out.data.data(), 1, n, out.sink) != n) internal_error(g, "can't write!");
  }
  out.data[out.count++] = c;
}

void flush_output(Generator& g) {
  OutputBuffer& out = g.output;
  std::size_t n = out.count;
  out.count = 0;
  if (out.sink == nullptr) internal_error(g, "can't write!");
  // An empty buffer skips the write, but the sink is still flushed and checked.
  if ((n != 0 && std::fwrite(out.data.data(), 1, n, out.sink) != n) || std::fflush(out.sink) != 0)
    internal_error(g, "can't write!");
}

void write_chars(Generator& g, std::string_view text) {
  for (char c : text) put_out_char(g, c);
}

std::string label_text(std::uint16_t number) {
  std::string text = ">";
  // The loop runs at least once, so 0 gives ">0". Number 10, octal 12, gives ">21", which the
  // formatter writes as "L21".
  do {
    text += static_cast<char>('0' + (number & 7));
    number = static_cast<std::uint16_t>(number >> 3);
  } while (number != 0);
  return text;
}

std::string verbatim(std::string_view raw) {
  if (raw.empty()) return {};
  std::string text(1, CODE_VERBATIM);
  for (char c : raw) {
    // A code 6 in the raw text would end verbatim mode, so the mode is closed, a stand-for code
    // written and the mode opened again: "a", 6, "b" becomes 6 a 6 2 6 b 6. A zero byte travels
    // the same way as code 3, so the result holds no zero byte.
    if (c == CODE_VERBATIM || c == '\0') {
      text += CODE_VERBATIM;
      text += c == '\0' ? CODE_BYTE_0 : CODE_BYTE_6;
      text += CODE_VERBATIM;
    } else {
      text += c;
    }
  }
  text += CODE_VERBATIM;
  return text;
}

// Undoes verbatim() for a reader, except that a carried zero byte is dropped. Other notation
// outside the marks stays unexpanded.
std::string display_text(std::string_view text) {
  std::string shown;
  bool in_verbatim = false;
  for (char c : text) {
    if (c == CODE_VERBATIM) {
      in_verbatim = !in_verbatim;
    } else if (!in_verbatim && c == CODE_BYTE_6) {
      shown += CODE_VERBATIM;
    } else if (in_verbatim || c != CODE_BYTE_0) {
      shown += c;
    }
  }
  return shown;
}

}  // namespace codegen
