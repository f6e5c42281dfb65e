// The builtin table as the declaration loop asks it. Until calls are
// generated no builtin counts as used.
#pragma once

#include <string_view>

namespace codegen {

class Generator;

// Whether function code called the builtin of that name; an xref of an
// unused builtin is not written.
bool builtin_used(Generator& g, std::string_view name);

}  // namespace codegen
