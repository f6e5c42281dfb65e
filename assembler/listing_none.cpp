// Stands in for the listing while it is not part of the build: no pass
// writes one, so the statement level never lists a line.
#include "assembler/assembler.h"
#include "assembler/listing.h"

namespace assembler {

void open_listing(Assembler&) {}
void list_statement(Assembler&) {}
void list_expanded_line(Assembler&) {}
void listing_page(Assembler&) {}
void listing_space(Assembler&, std::int32_t) {}
void write_verilog_line(Assembler&, std::string_view) {}
void finish_listing(Assembler& assembler) { assembler.listing = nullptr; }

}  // namespace assembler
