// A stand-in for cp8, cg8, co8 and ca8 that runs on Windows, for the tests
// of kz8.exe under wine.
//
// Copied under a pass's name, it appends one line to passes.log beside
// itself: its name and each argument in brackets, exactly as its run time
// split its command line. It reads its input (the last argument) and writes
// it to its -o file followed by its own name; with -md it prints a
// dependency line instead. An input line "fail <pass> <status>" makes that
// pass end with the status.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::size_t last_separator(const std::string& path) { return path.find_last_of("/\\"); }

std::string directory_of(const std::string& path) {
  std::size_t cut = last_separator(path);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string pass_name_of(const std::string& path) {
  std::size_t cut = last_separator(path);
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::string self = pass_name_of(args[0]);

  std::ofstream log(directory_of(args[0]) + "passes.log", std::ios::app | std::ios::binary);
  log << self;
  for (std::size_t i = 1; i < args.size(); ++i) log << " [" << args[i] << "]";
  log << "\n";
  log.close();

  std::string output;
  bool dependencies = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[i + 1];
    if (args[i] == "-md") dependencies = true;
  }
  const std::string& input = args.back();
  std::ifstream in(input, std::ios::binary);
  if (argc < 2 || !in) {
    std::fprintf(stderr, "%s: can't read %s\n", self.c_str(), input.c_str());
    return 1;
  }
  std::stringstream content;
  content << in.rdbuf();

  std::string line;
  for (std::istringstream lines(content.str()); std::getline(lines, line);) {
    std::istringstream words(line);
    std::string fail, pass;
    int status = 0;
    if (words >> fail >> pass >> status && fail == "fail" && pass == self) return status;
  }

  if (dependencies) {
    std::printf("%s: %s\n", output.c_str(), input.c_str());
    return 0;
  }
  std::ofstream out(output, std::ios::binary);
  out << content.str() << self << "\n";
  return out ? 0 : 1;
}
