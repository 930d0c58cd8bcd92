// orvane detect: not built yet.
#include <cstdio>

#include "cli/commands.h"

namespace orvane::cli {

int RunDetect(int, char**) {
  std::fputs("orvane detect: not available in this build\n", stderr);
  return 2;
}

}  // namespace orvane::cli
