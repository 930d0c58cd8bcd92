// What `orvane evaluate voice` found, as data: each recording with its answer and time, written
// as the JSON the command prints and read back from it, so that the results of shards can be
// joined. The totals (accuracy, confusion matrix) are never stored: they are counted from the
// files each time they are written, so a joined result prints what one run over all the files
// prints.
#pragma once

#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

#include "cli/evaluation_spread.h"

namespace orvane::cli {

struct VoiceFileResult {
  std::string file;  // as the manifest writes it
  int line = 0;      // of the manifest
  int expectedWord = 0;
  int recognizedWord = 0;  // when error is empty
  double score = 0.0;
  std::string error;  // why the recording could not be recognised; empty when it was
  double ms = 0.0;
};

struct VoiceEvaluation {
  std::string templates;  // the table's file, or "built-in"
  std::optional<Shard> shard;
  std::vector<VoiceFileResult> files;  // in the manifest's order
  double msTotal = 0.0;                // the run's wall time
};

// One object on one line: the table, the totals, the confusion matrix (the cells that are not
// zero), every file and the times.
std::string VoiceEvaluationJson(const VoiceEvaluation& evaluation);

// The evaluation a result holds; false with `error` saying which member is wrong.
bool ReadVoiceEvaluation(const QJsonObject& result, VoiceEvaluation& evaluation, std::string& error);

}  // namespace orvane::cli
