#include "platform/output_stream.h"

namespace platform {

// An open file can always be removed here.
std::FILE* open_output_stream(const std::string& path, bool binary) {
  return std::fopen(path.c_str(), binary ? "wb" : "w");
}

}  // namespace platform
