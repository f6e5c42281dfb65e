// Identification of each console tool: banner text, version and date, as
// shown in banners, usage texts and version lines.
#pragma once

#include <string_view>

namespace support {

struct ToolInfo {
  std::string_view banner;   // text after "VARNOK Software"; may be empty
  std::string_view version;
  std::string_view date;
};

inline constexpr ToolInfo CP8_TOOL{"STM8 C Parser", "V4.9.10", "10 Feb 2011"};
inline constexpr ToolInfo CG8_TOOL{"STM8 Code Generator", "V4.3.6", "15 Feb 2011"};
inline constexpr ToolInfo CO8_TOOL{"STM8 Optimizer", "V4.3.5", "15 Feb 2011"};
inline constexpr ToolInfo CA8_TOOL{"STM8 Macro-Assembler", "V4.6.14", "11 Jan 2011"};
inline constexpr ToolInfo KZ8_TOOL{"STM8 C Cross Compiler", "V4.3.6", "15 Feb 2011"};

}  // namespace support
