// The allocator of the tools: it never returns without memory.
#pragma once

#include <cstddef>

namespace support {

// A block of at least size bytes (never less than a pointer) whose first
// pointer-sized word holds first_word, so a record whose first field is its
// link can be put in front of a chain in one call. On failure "no memory".
void* checked_alloc(std::size_t size, void* first_word);

// Frees block and returns next: a chain is released link by link.
void* free_then_next(void* block, void* next);

// Writes "no memory\n", removes pending outputs and ends with status 1.
[[noreturn]] void out_of_memory();

// Makes failures of operator new end the run as checked_alloc does.
void install_memory_handler();

}  // namespace support
