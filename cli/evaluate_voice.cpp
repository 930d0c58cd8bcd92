// orvane evaluate voice [--templates TABLE] MANIFEST.tsv: recognises every recording the manifest
// lists, as the voice pane would, and prints one JSON object: the accuracy, the confusion matrix
// (the cells that are not zero: expected word, recognised word, count) and each file with its
// result and time. A recording that cannot be recognised (not 16-bit, no speech) counts as wrong
// and says why; a manifest that cannot be read, or that lists a file that is not there, stops the
// evaluation before any recognition, naming the manifest's line (a FIFO or a folder listed is
// refused there too, with the reason).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/evaluate.h"
#include "cli/json.h"
#include "cli/progress_bar.h"
#include "cli/voice_manifest.h"
#include "codepage/gbk.h"
#include "platform/line_reader.h"
#include "platform/regular_file.h"
#include "voice/command_words.h"
#include "voice/template_table.h"
#include "voice/voice_command.h"

namespace orvane::cli {
namespace {

constexpr const char* kUsage = "usage: orvane evaluate voice [--templates TABLE] MANIFEST.tsv\n";
constexpr const char* kBuiltInTable = "built-in";

struct FileResult {
  const ManifestEntry* entry = nullptr;
  VoiceOutcome outcome = VoiceOutcome::kLoadFailed;
  int recognizedWord = 0;
  double score = 0.0;
  double ms = 0.0;
};

std::string Word(int index) { return JsonString(gbk::ToUtf8(CommandWord(index))); }

std::string Json(const std::string& table, const std::vector<FileResult>& results, double totalMs) {
  long correct = 0;
  long failed = 0;
  std::map<std::pair<int, int>, long> confusion;
  for (const FileResult& r : results) {
    if (r.outcome != VoiceOutcome::kRecognized) {
      ++failed;
      continue;
    }
    correct += r.recognizedWord == r.entry->expectedWord;
    ++confusion[{r.entry->expectedWord, r.recognizedWord}];
  }
  const long files = static_cast<long>(results.size());
  std::string json = "{\"templates\":" + JsonString(table) + ",\"files\":" + std::to_string(files) +
                     ",\"correct\":" + std::to_string(correct) + ",\"failed\":" + std::to_string(failed) +
                     ",\"accuracy\":" + JsonRatio(correct, files) + ",\"confusion\":[";
  bool first = true;
  for (const auto& [cell, count] : confusion) {
    json += std::string(first ? "" : ",") + "{\"expected\":" + std::to_string(cell.first) +
            ",\"recognized\":" + std::to_string(cell.second) + ",\"count\":" + std::to_string(count) +
            ",\"expected_word\":" + Word(cell.first) + ",\"recognized_word\":" + Word(cell.second) + "}";
    first = false;
  }
  json += "],\"per_file\":[";
  first = true;
  for (const FileResult& r : results) {
    json += std::string(first ? "" : ",") + "{\"file\":" + JsonString(r.entry->file) +
            ",\"line\":" + std::to_string(r.entry->line) + ",\"expected\":" + std::to_string(r.entry->expectedWord);
    if (r.outcome == VoiceOutcome::kRecognized) {
      json += ",\"recognized\":" + std::to_string(r.recognizedWord) +
              ",\"correct\":" + (r.recognizedWord == r.entry->expectedWord ? "true" : "false") +
              ",\"score\":" + JsonNumber(r.score);
    } else {
      json += ",\"recognized\":null,\"correct\":false,\"error\":" + JsonString(VoiceOutcomeMessage(r.outcome));
    }
    json += ",\"ms\":" + JsonMilliseconds(r.ms) + "}";
    first = false;
  }
  json += "],\"ms_total\":" + JsonMilliseconds(totalMs) +
          ",\"ms_per_file\":" + (files ? JsonMilliseconds(totalMs / static_cast<double>(files)) : "null") + "}\n";
  return json;
}

}  // namespace

int RunEvaluateVoice(int argc, char** argv) {
  const char* tablePath = nullptr;
  const char* manifestPath = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--templates") == 0 && i + 1 < argc && tablePath == nullptr) {
      tablePath = argv[++i];
    } else if (manifestPath == nullptr && std::strncmp(argv[i], "--", 2) != 0) {
      manifestPath = argv[i];
    } else {
      manifestPath = nullptr;
      break;
    }
  }
  if (manifestPath == nullptr) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }

  ActiveTemplates templates = BuiltInTemplates();
  if (tablePath != nullptr) {
    std::string error;
    templates.source = TemplateSource::kUser;
    templates.path = tablePath;
    if (!LoadTemplateTable(tablePath, templates.table, error)) {
      std::fprintf(stderr, "orvane evaluate voice: %s\n", error.c_str());
      return 1;
    }
  }

  LineReader lines(kLongestManifestLine);
  std::vector<ManifestEntry> entries;
  ManifestError manifestError;
  const std::string folder = std::filesystem::path(manifestPath).parent_path().string();
  if (!lines.Open(manifestPath) || !ReadVoiceManifest(lines, folder, entries, manifestError)) {
    if (!lines.error().empty()) {
      std::fprintf(stderr, "orvane evaluate voice: cannot read the manifest %s\n", lines.error().c_str());
      return 1;
    }
    const std::string where = manifestError.line > 0 ? ":" + std::to_string(manifestError.line) : "";
    std::fprintf(stderr, "orvane evaluate voice: %s%s: %s\n", manifestPath, where.c_str(),
                 manifestError.message.c_str());
    return 1;
  }
  for (const ManifestEntry& entry : entries) {
    std::string error;
    if (!OpenRegularFile(entry.path, error).valid()) {
      std::fprintf(stderr, "orvane evaluate voice: %s:%llu: %s\n", manifestPath,
                   static_cast<unsigned long long>(entry.line), error.c_str());
      return 1;
    }
  }

  using Clock = std::chrono::steady_clock;
  std::vector<FileResult> results;
  results.reserve(entries.size());
  ProgressBar progress("voice", static_cast<int>(entries.size()));
  const Clock::time_point started = Clock::now();
  for (const ManifestEntry& entry : entries) {
    const Clock::time_point fileStarted = Clock::now();
    WaveClip clip;
    VoiceCommandResult result;
    FileResult r;
    r.entry = &entry;
    r.outcome = RecognizeVoiceCommand(clip, entry.path, VoicePlayback::kSilent, templates, result);
    r.recognizedWord = result.wordIndex;
    r.score = result.score;
    r.ms = std::chrono::duration<double, std::milli>(Clock::now() - fileStarted).count();
    results.push_back(r);
    progress.Show(static_cast<int>(results.size()), entry.file);
  }
  const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const std::string json = Json(tablePath ? tablePath : kBuiltInTable, results, totalMs);
  std::fputs(json.c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
