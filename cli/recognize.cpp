// orvane recognize: not built yet.
#include <cstdio>

#include "cli/commands.h"

namespace orvane::cli {

int RunRecognize(int, char**) {
  std::fputs("orvane recognize: not available in this build\n", stderr);
  return 2;
}

}  // namespace orvane::cli
