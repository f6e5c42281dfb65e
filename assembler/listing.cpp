/*
 * Writes the listing file, with statement lines, error lines, page headers and a closing symbol
 * table, and the separate Verilog file. open_listing creates both and makes the ListingOutput the
 * assembler's sink; code_byte then gathers a line's bytes in the listing state and list_statement
 * prints them. Statement, error and blank lines first pass check_page, which starts a new page
 * when the old one is full. finish_listing detaches the sink, adds the table and the page fill,
 * and closes the files.
 */
#include "assembler/listing.h"

#include <algorithm>

#include "assembler/assembler.h"
#include "support/format.h"

namespace assembler {

namespace {

bool paging_counts(const Assembler& assembler) {
  // A length below the minimum turns page counting off. The division by the length in
  // finish_listing relies on this to exclude zero.
  const ListingState& listing = assembler.listing_state;
  return listing.paging && listing.page_length >= LISTING_MIN_PAGE_LENGTH;
}

// The last entry of a title list whose line is at most limit (the lists are
// in source order).
const std::string* title_for(const std::vector<TitleEntry>& titles, std::int64_t limit) {
  auto after = std::upper_bound(titles.begin(), titles.end(), limit,
                                [](std::int64_t line, const TitleEntry& entry) { return line < entry.first; });
  return after == titles.begin() ? nullptr : &std::prev(after)->second;
}

void start_page(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  const ListingState& listing = assembler.listing_state;
  const AssemblerOptions& options = assembler.options;
  // Ends the page before, so the first page has nothing in front of it.
  if (out.page != 0) out.file.write(options.form_feed ? "\f" : "\n\n");
  ++out.page;
  // A title set within the page about to start already heads it.
  std::int64_t limit = std::int64_t{assembler.input.assembly_line} - 6 + listing.page_length;
  const std::string* title = title_for(listing.titles, limit);
  const std::string* subtitle = title_for(listing.subtitles, limit);
  const std::string& source = assembler.source_name;
  const int source_length = static_cast<int>(source.size());
  bool header = true;
  if (title != nullptr) {
    // The title is cut or padded to what the source name leaves of 50 columns: a name of 10
    // characters leaves 40.
    int width = 50 - source_length;
    out.file.write(support::format("%s %-*.*s %s page %d\n", assembler.date_text.c_str(), width, width,
                                   title->c_str(), source.c_str(), out.page));
    // This count already includes the line that caused the new page; check_page does not add it
    // again.
    out.lines_on_page = 6;
  } else if (options.force_title) {
    int width = std::max(70 - source_length, 11);
    out.file.write(support::format("%-*.*s %s page %d\n", width, width, assembler.date_text.c_str(), source.c_str(),
                                   out.page));
    out.lines_on_page = 6;
  } else {
    header = false;
    out.lines_on_page = 3;
  }
  // With neither a title nor the option, pages are only separated, and a subtitle is not shown.
  if (!header) return;
  if (subtitle != nullptr) {
    out.file.write(*subtitle);
    out.file.write("\n");
    ++out.lines_on_page;
  }
  out.file.write("\n\n");
}

// Before every listing line, error line and blank line: counts the line
// and starts a new page when the count passes the page length.
void check_page(Assembler& assembler) {
  if (!paging_counts(assembler)) return;
  ListingOutput& out = assembler.listing_output;
  // Page 0 is tested first, so the first line opens page 1 at once. With length 66, the line that
  // would bring the count to 67 goes on a new page.
  if (out.page == 0 || ++out.lines_on_page > assembler.listing_state.page_length) start_page(assembler);
}

void blank_line(Assembler& assembler) {
  check_page(assembler);
  assembler.listing_output.file.write("\n");
}

std::int32_t line_number(const Assembler& assembler) {
  const ListingState& listing = assembler.listing_state;
  // The symbol table refers to global lines, so the listing has to be numbered by them when that
  // table is printed.
  return assembler.options.cross_reference ? listing.global_line : listing.file_line;
}

void create_verilog_file(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  const std::optional<std::string>& name = assembler.options.verilog;
  if (!name || out.verilog_dropped) return;
  if (out.verilog.create(*name)) return;
  report_cant_create(assembler, *name);
  // open_listing may run in several passes; without this flag each would try again and report the
  // same failure.
  out.verilog_dropped = true;
}

// Closes and keeps a file. One whose writing failed on the way is removed
// and reported like one that could not be created (which costs the
// operand no error either).
void keep_output(Assembler& assembler, support::OutputFile& file) {
  if (!file.is_open()) return;
  std::string path = file.path();
  if (file.keep()) return;
  report_cant_create(assembler, path);
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

void append_attribute_words(std::string& out, const SymbolEntry& symbol) {
  // One slot for each test below; a further word needs a larger array.
  const char* words[5];
  std::size_t count = 0;
  if (symbol.is_defined()) words[count++] = "Defined";
  if (!symbol.is_referenced()) words[count++] = "Not Referenced";
  if (symbol.is_public()) words[count++] = "Public";
  if (symbol.object_flags & object_flag::ZERO_PAGE) words[count++] = "Zero Page";
  if (symbol.object_flags & object_flag::ABSOLUTE) words[count++] = "Absolute";
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) out += ',';
    out += ' ';
    out += words[i];
  }
}

}  // namespace

void ListingOutput::code_byte(std::uint8_t byte) {
  std::vector<std::uint8_t>& bytes = assembler->listing_state.bytes;
  if (bytes.size() < LISTING_BYTES_KEPT) bytes.push_back(byte);
}

void ListingOutput::error_line(std::string_view message) {
  // Tested before the assembler pointer is used, which is null until open_listing has set it.
  if (!file.is_open()) return;
  check_page(*assembler);
  std::string line = "******** ERROR:  ";
  line += message;
  line += "  ********\n";
  file.write(line);
}

std::int32_t listing_line_of(const Assembler& assembler, std::int32_t assembly_line) {
  const std::vector<std::int32_t>& lines = assembler.listing_state.global_lines;
  // Lines count from 1, entries from 0. The list is empty when no listing was written, and the
  // line then comes back unchanged.
  if (assembly_line < 1 || static_cast<std::size_t>(assembly_line) > lines.size()) return assembly_line;
  return lines[static_cast<std::size_t>(assembly_line) - 1];
}

void note_assembled_line(Assembler& assembler) {
  ListingState& listing = assembler.listing_state;
  if ((listing.bits & listing_bit::WRITTEN) == 0) return;
  std::vector<std::int32_t>& lines = listing.global_lines;
  lines.resize(static_cast<std::size_t>(std::max(assembler.input.assembly_line, 1)) - 1);
  lines.push_back(assembler.global_line);
}

void open_listing(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  out.assembler = &assembler;
  out.page = 0;
  out.lines_on_page = 0;
  assembler.listing_state.global_lines.clear();
  // With -b every pass writes the listing afresh.
  out.verilog.discard();
  create_verilog_file(assembler);
  out.file.discard();
  if (!out.file.create(assembler.listing_name)) {
    report_cant_create(assembler, assembler.listing_name);
    return;
  }
  // Reached only when the file exists. After a failure neither the bit nor the sink is set here,
  // and the closed file makes the line functions return early.
  assembler.listing_state.bits |= listing_bit::WRITTEN;
  assembler.listing = &out;
}

void list_statement(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  if (!out.file.is_open()) return;
  const ListingState& listing = assembler.listing_state;
  check_page(assembler);
  std::string line = support::format("%4ld  ", static_cast<long>(line_number(assembler)));
  // Either branch takes five columns as long as the address fits four hexadecimal digits; a larger
  // one pushes the rest to the right. The cast to 32 bits keeps a negative address from printing
  // with the sign bits of a wider long.
  if (listing.mode == AddressMode::Always || (listing.mode == AddressMode::WhenBytes && !listing.bytes.empty()))
    line += support::format("%0*lx ", LISTING_ADDRESS_WIDTH,
                            static_cast<unsigned long>(static_cast<std::uint32_t>(listing.address)));
  else
    line += "     ";
  std::uint8_t value_bytes[4];
  const std::uint8_t* shown = listing.bytes.data();
  std::size_t count = listing.bytes.size();
  if (listing.mode == AddressMode::Value) {
    // The value of an equ or set, most significant byte first.
    auto value = static_cast<std::uint32_t>(listing.value);
    // A value of 0x1234 shows as 00001234.
    for (int i = 0; i < 4; ++i) value_bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    shown = value_bytes;
    count = 4;
  }
  // Six columns are written whatever the count, so the source text starts at the same place. With
  // bytes a9 05 the line has "a905", eight blanks for the empty columns and two more before the
  // text.
  for (std::size_t i = 0; i < LISTING_CODE_COLUMNS; ++i)
    line += i < count ? support::format("%02x", shown[i]) : std::string("  ");
  line += "  ";
  line += listing.text;
  out.file.write(line);
}

void list_expanded_line(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  if (!out.file.is_open()) return;
  check_page(assembler);
  out.file.write(support::format("%4ld  --- (expanded) --- ", static_cast<long>(line_number(assembler))));
  out.file.write(assembler.listing_state.text);
}

void listing_page(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  if ((assembler.listing_state.bits & listing_bit::WRITTEN) == 0 || !out.file.is_open() ||
      !paging_counts(assembler) || out.page == 0)
    return;
  // Without form feeds, blank lines fill the page: at 60 of 66, six are written. The loop stops at
  // the length, so it does not start the new page itself; the next line does.
  std::int64_t length = assembler.listing_state.page_length;
  if (assembler.options.form_feed) {
    // The full count makes the next check_page start a page, and start_page writes the form feed
    // then.
    out.lines_on_page = length;
    return;
  }
  while (out.lines_on_page < length) blank_line(assembler);
}

void listing_space(Assembler& assembler, std::int32_t count) {
  if ((assembler.listing_state.bits & listing_bit::WRITTEN) == 0 || !assembler.listing_output.file.is_open()) return;
  // Each blank line is counted, so a long run can cross into a new page. A count of zero or less
  // writes nothing.
  for (std::int32_t i = 0; i < count; ++i) blank_line(assembler);
}

void write_verilog_line(Assembler& assembler, std::string_view text) {
  support::OutputFile& verilog = assembler.listing_output.verilog;
  if (verilog.is_open()) verilog.write(text);
}

std::string symbol_table_text(const Assembler& assembler) {
  std::vector<const SymbolEntry*> symbols;
  symbols.reserve(assembler.symbols.size());
  std::size_t longest = 0;
  assembler.symbols.for_each([&](const SymbolEntry& symbol) {
    symbols.push_back(&symbol);
    // Symbols left out below count too, so the name column may be wider than the printed names
    // need.
    longest = std::max(longest, symbol.name.size());
  });
  // Byte order; a name that begins another comes first.
  std::stable_sort(symbols.begin(), symbols.end(),
                   [](const SymbolEntry* a, const SymbolEntry* b) { return a->name < b->name; });
  const std::size_t width = longest + 2;

  std::string out = "\nSymbol table:\n\n";
  for (const SymbolEntry* symbol : symbols) {
    if (symbol->has(symbol_flag::REGISTER) || symbol->has(symbol_flag::LOCAL) || symbol->has(symbol_flag::NO_OUTPUT))
      continue;
    out += padded(symbol->name, width);
    out += ' ';
    if (symbol->has(symbol_flag::LITERAL)) {
      out += '"';
      out += symbol->text;
      out += '"';
      // Pads to the 11 columns a number takes: three characters make five with the quotes and get
      // six blanks. The test keeps 9 - size from wrapping below zero.
      if (symbol->text.size() < 10) out.append(9 - symbol->text.size(), ' ');
    } else {
      out += support::format("%-10.08x ", static_cast<unsigned>(symbol->value));
    }
    bool multiply = symbol->is_multiply_defined();
    if (multiply) out += " Multiply";
    if (!symbol->is_defined()) out += " Not Defined";
    append_attribute_words(out, *symbol);
    out += '\n';
    // The definition line fills the name column and one six-wide number, so the rows of uses,
    // which begin with width blanks, line up under it.
    const int line_width = static_cast<int>(width) + 6;
    if (multiply || !symbol->is_defined() || symbol->global_line <= 0)
      out += support::format("%*s", line_width, "***");
    else
      out += support::format("%*ld", line_width, static_cast<long>(listing_line_of(assembler, symbol->global_line)));
    // Nine uses follow the definition line, then ten a line.
    for (std::size_t i = 0; i < symbol->references.size(); ++i) {
      if (i >= 9 && (i - 9) % 10 == 0) {
        out += '\n';
        out.append(width, ' ');
      }
      out += support::format("%6ld", static_cast<long>(listing_line_of(assembler, symbol->references[i])));
    }
    out += '\n';
  }
  return out;
}

void finish_listing(Assembler& assembler) {
  ListingOutput& out = assembler.listing_output;
  // Detached first, so that code bytes and errors from here on no longer go to the listing.
  assembler.listing = nullptr;
  if (out.file.is_open()) {
    std::int64_t lines = out.lines_on_page;
    if (assembler.options.cross_reference) {
      std::string table = symbol_table_text(assembler);
      // The table does not pass check_page, so its lines are added here for the fill.
      lines += std::count(table.begin(), table.end(), '\n');
      out.file.write(table);
    }
    if (assembler.listing_state.paging) {
      // With 150 lines and length 66, 18 lines stand on the last page and 48 newlines fill it. The
      // outer remainder makes the fill 0 instead of 66 when the lines end exactly with a page.
      std::int64_t length = assembler.listing_state.page_length;
      if (assembler.options.form_feed)
        out.file.write("\f");
      else if (paging_counts(assembler) && out.page != 0)
        // The symbol table runs on without page headers; the fill ends the
        // page it ends on.
        for (std::int64_t fill = (length - lines % length) % length; fill > 0; --fill) out.file.put('\n');
    }
    keep_output(assembler, out.file);
  }
  // Outside the test above, since the Verilog file can be open when the listing could not be
  // created.
  keep_output(assembler, out.verilog);
}

}  // namespace assembler
