// Runs of `orvane evaluate` spread over jobs and shards, for the tests that check they print what
// one run prints.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "tests/cli/orvane_run.h"

namespace orvane::testing {

// The result with every time ("ms", "ms_total", "ms_per_image", "ms_per_file") replaced by 0:
// the rest must be the same byte for byte.
inline std::string WithoutTimes(const std::string& json) {
  static const std::regex kTime(R"re("(ms|ms_total|ms_per_image|ms_per_file)":(null|[-+.eE0-9]+))re");
  return std::regex_replace(json, kTime, "\"$1\":0");
}

// `orvane evaluate ARGS` run as shards 1/count .. count/count, each result written to the folder;
// returns what `orvane evaluate merge` prints of them, given last shard first.
inline CommandRun MergedShards(const std::string& args, int count, const ScratchFolder& folder) {
  std::string results;
  for (int k = count; k >= 1; --k) {
    const std::string shard = std::to_string(k) + "/" + std::to_string(count);
    const CommandRun run = RunOrvane("evaluate " + args + " --shard " + shard);
    if (run.exitCode != 0) return run;
    results += " " + folder.Write("shard_" + std::to_string(k) + ".json", run.out);
  }
  return RunOrvane("evaluate merge" + results);
}

}  // namespace orvane::testing
