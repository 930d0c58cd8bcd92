// The subcommands of `orvane`; each takes the arguments after its name and
// returns the process's exit code.
#pragma once

#include <initializer_list>
#include <string>

#include "cli/translated.h"

namespace orvane::cli {

// The exit code of a command line the tool cannot take (an unknown command, key or option).
inline constexpr int kUsageError = 2;

// What an option reader made of argv[i].
enum class OptionTaken {
  kNotThisOption,
  kTaken,
  kMisused,  // given twice, or without its value, or with a value it cannot take
};

// Each command line as typed after "orvane " (never translated), once: the help lists them, and a
// command answers a command line it cannot take with its own.
inline constexpr const char* kKeysSynopsis = "keys [--trace] [--script FILE] [--screenshot OUT.png] KEY...";
inline constexpr const char* kDetectSynopsis = "detect [--out DIR] [--reference] IMAGE";
inline constexpr const char* kRecognizeSynopsis = "recognize [--templates TABLE | --builtin] WAVE";
inline constexpr const char* kEvaluateVoiceSynopsis =
    "evaluate voice [--templates TABLE | --builtin] [--jobs N] [--shard K/N] MANIFEST.tsv";
inline constexpr const char* kEvaluateFacesSynopsis =
    "evaluate faces [--engine device|reference] [--jobs N] [--shard K/N] --truth TRUTH.json DIR";
inline constexpr const char* kEvaluateMergeSynopsis = "evaluate merge RESULT.json...";
inline constexpr const char* kEnrollSynopsis = "enroll [--require-all] --out TABLE DIR";
inline constexpr const char* kRemoteSynopsis =
    "remote [--instance NAME] keys KEY... | screen | open FILE | screenshot OUT.png | watch";
inline constexpr const char* kDataSynopsis = "data [export DIR | check DIR]";

// "usage: orvane SYNOPSIS" on stderr, each further synopsis on a line of its own below the first;
// returns kUsageError.
inline int TellUsage(std::initializer_list<const char*> synopses) {
  std::string lines;
  for (const char* synopsis : synopses) lines += (lines.empty() ? "orvane " : "\n       orvane ") + std::string(synopsis);
  Tell(stderr, Tr("orvane", "usage: %1"), {lines});
  return kUsageError;
}

int RunKeys(int argc, char** argv);
int RunDetect(int argc, char** argv);
int RunRecognize(int argc, char** argv);
int RunEnroll(int argc, char** argv);
int RunEvaluate(int argc, char** argv);
int RunData(int argc, char** argv);
int RunRemote(int argc, char** argv);

}  // namespace orvane::cli
