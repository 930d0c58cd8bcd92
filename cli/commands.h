// The subcommands of `orvane`; each takes the arguments after its name and
// returns the process's exit code.
#pragma once

namespace orvane::cli {

int RunKeys(int argc, char** argv);
int RunDetect(int argc, char** argv);
int RunRecognize(int argc, char** argv);

}  // namespace orvane::cli
