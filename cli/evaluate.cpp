// orvane evaluate voice|faces|merge ...: judges an engine on many files at once, and joins the
// results of runs over slices of the files.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/evaluate.h"
#include "cli/translated.h"

namespace orvane::cli {

int RunEvaluate(int argc, char** argv) {
  if (argc >= 1 && std::strcmp(argv[0], "voice") == 0) return RunEvaluateVoice(argc - 1, argv + 1);
  if (argc >= 1 && std::strcmp(argv[0], "faces") == 0) return RunEvaluateFaces(argc - 1, argv + 1);
  if (argc >= 1 && std::strcmp(argv[0], "merge") == 0) return RunEvaluateMerge(argc - 1, argv + 1);
  return TellUsage({kEvaluateVoiceSynopsis, kEvaluateFacesSynopsis, kEvaluateMergeSynopsis});
}

}  // namespace orvane::cli
