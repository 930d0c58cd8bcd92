// The evaluations `orvane evaluate` runs, and the joining of their shards' results; each takes the
// arguments after its name.
#pragma once

#include "cli/commands.h"

namespace orvane::cli {

int RunEvaluateVoice(int argc, char** argv);
int RunEvaluateFaces(int argc, char** argv);
int RunEvaluateMerge(int argc, char** argv);

}  // namespace orvane::cli
