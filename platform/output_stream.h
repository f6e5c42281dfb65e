// Output files as standard streams that can be removed while still open.
//
// An interrupted tool removes its unfinished outputs before it ends, while
// its streams are still open. Hosts that refuse to remove an open file
// unless it was opened to allow that need the streams opened here.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Creates or truncates path and opens it for writing, in binary mode or in
// text mode. Null when it cannot be opened.
std::FILE* open_output_stream(const std::string& path, bool binary);

}  // namespace platform
