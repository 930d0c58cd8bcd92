// orvane evaluate voice [--templates TABLE | --builtin] [--jobs N] [--shard K/N] MANIFEST.tsv:
// recognises every recording the manifest lists, as the voice pane would (against the table the
// device would answer with, unless one is named), and prints one JSON object (voice_evaluation.h):
// the accuracy, the confusion matrix (the cells that are not zero: expected word, recognised word,
// count) and each file with its result and time. A recording that cannot be recognised (not
// 16-bit, no speech) counts as wrong and says why; a manifest that cannot be read, or that lists a
// file that is not there, stops the evaluation before any recognition, naming the manifest's line
// (a FIFO or a folder listed is refused there too, with the reason).
// The recordings are shared among N jobs; --shard evaluates the K-th of N slices of the manifest's
// recordings, in the manifest's order.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/evaluate.h"
#include "cli/evaluation_spread.h"
#include "cli/parallel_jobs.h"
#include "cli/progress_bar.h"
#include "cli/voice_evaluation.h"
#include "cli/voice_manifest.h"
#include "cli/voice_table_option.h"
#include "cli/translated.h"
#include "platform/line_reader.h"
#include "platform/regular_file.h"
#include "voice/voice_command.h"

namespace orvane::cli {

int RunEvaluateVoice(int argc, char** argv) {
  TableOption table;
  EvaluationSpread spread;
  const char* manifestPath = nullptr;
  bool usable = true;
  for (int i = 0; i < argc && usable; ++i) {
    OptionTaken taken = TakeTableOption(argc, argv, i, table);
    if (taken == OptionTaken::kNotThisOption) taken = TakeSpreadOption(argc, argv, i, spread);
    if (taken == OptionTaken::kMisused) usable = false;
    else if (taken == OptionTaken::kTaken) continue;
    else if (manifestPath == nullptr && std::strncmp(argv[i], "--", 2) != 0) manifestPath = argv[i];
    else usable = false;
  }
  if (!usable || manifestPath == nullptr) {
    return TellUsage({kEvaluateVoiceSynopsis});
  }

  ActiveTemplates templates;
  std::string error;
  if (!ChooseTable(table, templates, error)) {
    Tell(stderr, QStringLiteral("orvane evaluate voice: %1"), {error});
    return 1;
  }
  if (!templates.refusal.empty())
    Tell(stderr, QStringLiteral("orvane evaluate voice: %1"), {RefusalNotice(templates)});

  LineReader lines(kLongestManifestLine);
  std::vector<ManifestEntry> entries;
  ManifestError manifestError;
  const std::string folder = std::filesystem::path(manifestPath).parent_path().string();
  if (!lines.Open(manifestPath) || !ReadVoiceManifest(lines, folder, entries, manifestError)) {
    if (!lines.error().empty()) {
      Tell(stderr, Tr("orvane", "orvane evaluate voice: cannot read the manifest %1"), {lines.error()});
      return 1;
    }
    const std::string where = manifestError.line > 0 ? ":" + std::to_string(manifestError.line) : "";
    Tell(stderr, QStringLiteral("orvane evaluate voice: %1%2: %3"), {manifestPath, where, manifestError.message});
    return 1;
  }
  for (const ManifestEntry& entry : entries) {
    if (!OpenRegularFile(entry.path, error).valid()) {
      Tell(stderr, QStringLiteral("orvane evaluate voice: %1:%2: %3"),
           {manifestPath, std::to_string(entry.line), error});
      return 1;
    }
  }

  VoiceEvaluation evaluation;
  evaluation.templates = TableLabel(templates);
  evaluation.shard = KeepShardItems(spread, entries);
  evaluation.files.resize(entries.size());

  using Clock = std::chrono::steady_clock;
  ProgressBar progress("voice", static_cast<int>(entries.size()));
  int done = 0;
  const Clock::time_point started = Clock::now();
  RunJobs(
      static_cast<int>(entries.size()), JobsToRun(spread),
      [&](int, int item) {
        const Clock::time_point fileStarted = Clock::now();
        const ManifestEntry& entry = entries[static_cast<size_t>(item)];
        WaveClip clip;
        VoiceCommandResult result;
        const VoiceOutcome outcome = RecognizeVoiceCommand(clip, entry.path, VoicePlayback::kSilent, templates, result);
        VoiceFileResult& file = evaluation.files[static_cast<size_t>(item)];
        file.file = entry.file;
        file.line = static_cast<int>(entry.line);
        file.expectedWord = entry.expectedWord;
        file.recognizedWord = result.wordIndex;
        file.score = result.score;
        if (outcome != VoiceOutcome::kRecognized) file.error = VoiceOutcomeMessage(outcome);
        file.ms = std::chrono::duration<double, std::milli>(Clock::now() - fileStarted).count();
      },
      [&](int item) { progress.Show(++done, entries[static_cast<size_t>(item)].file); });
  evaluation.msTotal = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  std::fputs(VoiceEvaluationJson(evaluation).c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
