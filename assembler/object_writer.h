// Numbering for the object file and writing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assembler {

struct Assembler;

// After the first pass: numbers the used sections 1..n in creation order,
// gives public symbols the indices n+1.. in list order (only symbols that
// will be written get one), reports undefined symbols, and renumbers the
// symbols' sections.
void number_symbols(Assembler& assembler);

// The object file's bytes for the sections, symbols and debug records as
// they are now.
std::vector<std::uint8_t> build_object_image(const Assembler& assembler);

// Writes the object file; when it cannot be created or written: the
// file-level prefix and "can't create %s" on standard error, an error
// counted, nothing left behind, false.
bool write_object_file(Assembler& assembler, const std::string& path);

}  // namespace assembler
