// What the fuzz targets share: each input is written to a file of a private
// folder (on a memory file system where there is one) and the tool runs on
// it in this process, as its main would run it, with a fresh run state.
// A message and a failure status are the tool's answer to bad input; only a
// crash, a hang, a leak or a sanitizer report counts as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fuzz {

// The private folder of this process, made at the first call.
const std::string& work_folder();

// Writes the bytes to NAME in the private folder; returns its path.
std::string write_input(const std::string& name, std::span<const std::uint8_t> bytes);

// Runs a tool body with its argument vector (argv[0] first) as the tool's
// main does; returns the exit status. Outputs left behind are removed.
int run_tool(const std::function<int(const std::vector<std::string>&)>& body,
             std::vector<std::string> arguments);

}  // namespace fuzz
