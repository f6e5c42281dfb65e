// ld8test -p PLACEMENT -o IMAGE [-m MAP] OBJECT... [-l MEMBER]...: loads
// object files of the assembler into one memory image for the simulator
// (see loader.h and placement.h). The -l members form a library, of which
// only the members that the objects need are loaded, after the objects.
// Every fault is printed on standard error as "ld8test: " and a line; then
// nothing is written and the status is 1.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "loader.h"
#include "placement.h"
#include "support/fatal.h"
#include "support/output_file.h"

namespace {

constexpr const char* USAGE = "usage: ld8test -p placement -o image.ihx [-m image.map] object... [-l member]...\n";

void complain(const std::string& what) { std::fprintf(stderr, "ld8test: %s\n", what.c_str()); }

// An empty result means that the file could not be opened; an empty file gives an empty string,
// which counts as read.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Reports only a failure to create the file. The caller owns the output and must still call
// close(), whose result it checks, and then keep().
bool write_output(const std::string& path, const std::string& text, support::OutputFile& output) {
  if (!output.create(path)) {
    complain("cannot create " + path);
    return false;
  }
  output.write(text);
  return true;
}

// The steps run from cheap to final: arguments, placement, objects, linking, output. Each stage
// returns 1 before the next begins, so no output is created until linking has ended without
// errors.
int run(const std::vector<std::string>& arguments) {
  std::string placement_path, image_path, map_path;
  std::vector<std::string> object_paths, member_paths;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // The three options that take one path share the code below through this pointer. A repeated
    // option overwrites the earlier path, while -l adds to a list.
    std::string* target = word == "-p" ? &placement_path : word == "-o" ? &image_path : word == "-m" ? &map_path : nullptr;
    if (target != nullptr) {
      if (i + 1 == arguments.size()) break;
      *target = arguments[++i];
    } else if (word == "-l") {
      if (i + 1 == arguments.size()) break;
      member_paths.push_back(arguments[++i]);
    } else if (!word.empty() && word[0] == '-') {
      complain("unknown option " + word);
      return 1;
    } else {
      object_paths.push_back(word);
    }
  }
  if (placement_path.empty() || image_path.empty() || object_paths.empty()) {
    std::fputs(USAGE, stderr);
    return 1;
  }

  std::optional<std::string> description = read_file(placement_path);
  if (!description) {
    complain("cannot open " + placement_path);
    return 1;
  }
  sim_loader::PlacementResult placement = sim_loader::parse_placement(*description, placement_path);
  if (!placement.placement) {
    complain(placement.error);
    return 1;
  }

  // Cleared by read_objects instead of returning at once, so that one run reports every file that
  // can't be read, among objects and members alike.
  bool readable = true;
  auto read_objects = [&](const std::vector<std::string>& paths) {
    std::vector<sim_loader::InputObject> objects;
    for (const std::string& path : paths) {
      std::optional<std::string> bytes = read_file(path);
      if (!bytes) {
        complain("cannot open " + path);
        readable = false;
        continue;
      }
      object_reader::ReadResult read = object_reader::read_object(
          {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
      if (!read.ok) {
        complain(path + ": malformed object file: " + read.error);
        readable = false;
        continue;
      }
      // The path goes along with the object because the loader's messages and the map name
      // sections and symbols by file.
      objects.push_back({path, std::move(read.object)});
    }
    return objects;
  };
  std::vector<sim_loader::InputObject> objects = read_objects(object_paths);
  std::vector<sim_loader::InputObject> library = read_objects(member_paths);
  if (!readable) return 1;
  // The members are appended only after needed_members has returned its own list, so objects does
  // not grow while it is being searched. Standing last, they are also laid out after the objects
  // within a section class.
  for (sim_loader::InputObject& member : sim_loader::needed_members(objects, library))
    objects.push_back(std::move(member));

  sim_loader::LinkResult result = sim_loader::link_objects(*placement.placement, objects);
  for (const std::string& error : result.errors) complain(error);
  if (!result.errors.empty()) return 1;

  // Both outputs live until the end of the function, so that a failure with the map returns before
  // the image has been kept.
  support::OutputFile image, map;
  if (!write_output(image_path, sim_loader::intel_hex_text(result.image), image)) return 1;
  if (!map_path.empty() && !write_output(map_path, sim_loader::map_text(result.image), map)) return 1;
  // Both are written in full before either is kept.
  if (!image.close() || (!map_path.empty() && !map.close())) {
    complain("cannot write the outputs");
    return 1;
  }
  image.keep();
  if (!map_path.empty()) map.keep();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = support::arguments_of(argc, argv);
  return support::run_tool([&] { return run(arguments); });
}
