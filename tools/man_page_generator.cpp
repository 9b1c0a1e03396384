// Writes a manual page from its source with the SYNOPSIS and OPTIONS sections of lottery-history
// made from the command line's own table, so that the page names exactly the options the
// program takes. The source keeps the prose; a line `.\" generated: SYNOPSIS` (or OPTIONS)
// stands where each generated section goes.
//
// Usage: man_page_generator SOURCE OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/option_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: man_page_generator SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "man_page_generator: %s cannot be read\n", argv[1]);
    return 1;
  }
  std::ostringstream page;
  bool synopsis = false;
  bool options = false;
  for (std::string line; std::getline(in, line);) {
    if (line == ".\\\" generated: SYNOPSIS") {
      page << lk::cli::ManualSynopsis();
      synopsis = true;
    } else if (line == ".\\\" generated: OPTIONS") {
      page << lk::cli::ManualOptions();
      options = true;
    } else {
      page << line << "\n";
    }
  }
  if (in.bad() || !synopsis || !options) {
    std::fprintf(stderr, "man_page_generator: %s lacks a line '.\\\" generated: %s'\n", argv[1],
                 synopsis ? "OPTIONS" : "SYNOPSIS");
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "man_page_generator: %s cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
