/*
 * Allocates and frees chain links, and ends the run with status 1 when malloc or operator new
 * fails.
 */
#include "support/alloc.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "support/output_file.h"

namespace support {

void out_of_memory() {
  platform::write_stderr("no memory\n");
  // Comes before exit_now, which runs no destructors.
  remove_pending_files();
  platform::exit_now(1);
}

void* checked_alloc(std::size_t size, void* first_word) {
  // Even size 0 must leave room for the pointer stored below.
  if (size < sizeof(void*)) size = sizeof(void*);
  void* block = std::malloc(size);
  if (block == nullptr) out_of_memory();
  std::memcpy(block, &first_word, sizeof first_word);
  return block;
}

void* free_then_next(void* block, void* next) {
  std::free(block);
  return next;
}

void install_memory_handler() { std::set_new_handler([] { out_of_memory(); }); }

}  // namespace support
