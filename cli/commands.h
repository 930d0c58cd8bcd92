// The subcommands of `orvane`; each takes the arguments after its name and
// returns the process's exit code.
#pragma once

namespace orvane::cli {

// The exit code of a command line the tool cannot take (an unknown command, key or option).
inline constexpr int kUsageError = 2;

// What an option reader made of argv[i].
enum class OptionTaken {
  kNotThisOption,
  kTaken,
  kMisused,  // given twice, or without its value, or with a value it cannot take
};

int RunKeys(int argc, char** argv);
int RunDetect(int argc, char** argv);
int RunRecognize(int argc, char** argv);
int RunEnroll(int argc, char** argv);
int RunEvaluate(int argc, char** argv);
int RunData(int argc, char** argv);
int RunRemote(int argc, char** argv);

}  // namespace orvane::cli
