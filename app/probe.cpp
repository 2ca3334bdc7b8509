// Start-up probe: asks the shell where the R front end lies, keeps the answer
// in the file `config`, and decides from its first line whether to go on.
#include "app/probe.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

std::string read_first_line(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

int info_position(const std::string& line) {
  std::string::size_type pos = line.find("INFO");
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int init1() {
  // The answer is judged only by its first line, so the status is not needed.
  (void)std::system("which RScript > config");
  int pos = info_position(read_first_line("config"));
  std::fprintf(stderr, "%d\n", pos);  // kept as it is: users' scripts and the tests read it
  return pos == 0 ? 0 : 1;
}
