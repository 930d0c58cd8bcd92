// orvane: drives the device's core without a window.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* usage;
};

const Command kCommands[] = {
    {"keys", orvane::cli::RunKeys, "keys [--trace] KEY...     feed key codes to the device"},
    {"detect", orvane::cli::RunDetect, "detect [--out DIR] IMAGE  find the faces in a photograph"},
    {"recognize", orvane::cli::RunRecognize, "recognize WAVE            name the command spoken in a recording"},
};

int Usage() {
  std::fprintf(stderr, "usage: orvane COMMAND ARGS...\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  orvane %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const Command& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  return Usage();
}
