/*
 * Writes an evaluation as one line of JSON and rebuilds it from a parsed object. The writer goes
 * through the files twice, first to count the totals and the confusion cells, then to write each
 * file's entry. The reader takes back the table, the shard, the total time and the files, with
 * ReadFile handling each entry, and ignores the written counts. In the writer an empty error is
 * what marks a file as recognised.
 */
#include "cli/voice_evaluation.h"

#include <QJsonArray>

#include <map>
#include <utility>

#include "cli/json.h"
#include "cli/json_reading.h"
#include "cli/translated.h"
#include "codepage/gbk.h"
#include "voice/command_words.h"

namespace orvane::cli {
namespace {

std::string Word(int index) { return JsonString(gbk::ToUtf8(CommandWord(index))); }

bool IsWord(int index) { return index >= 0 && index < kCommandWordCount; }

bool ReadFile(const QJsonObject& object, VoiceFileResult& file, std::string& error) {
  if (!ReadMember(object, "file", file.file, error) || !ReadMember(object, "line", file.line, error) ||
      !ReadMember(object, "expected", file.expectedWord, error) || !ReadMember(object, "ms", file.ms, error))
    return false;
  // Only an explicit null means a failed file. A missing member is undefined rather than null, so
  // it takes the recognised branch and is left to ReadMember.
  const bool recognized = !object.value(QLatin1StringView("recognized")).isNull();
  if (recognized ? !ReadMember(object, "recognized", file.recognizedWord, error) ||
                       !ReadMember(object, "score", file.score, error)
                 : !ReadMember(object, "error", file.error, error))
    return false;
  // Checked here because VoiceEvaluationJson later passes these indices to CommandWord. A failed
  // file has no recognised word to check.
  if (!IsWord(file.expectedWord) || (recognized && !IsWord(file.recognizedWord))) {
    error = WithValues(Tr("orvane", "expected word indices from 0 to %1"), {std::to_string(kCommandWordCount - 1)});
    return false;
  }
  return true;
}

}  // namespace

std::string VoiceEvaluationJson(const VoiceEvaluation& evaluation) {
  long correct = 0;
  long failed = 0;
  // Ordered by expected word, then by recognised word, so the matrix comes out the same whatever
  // order the files are in. Only pairs that occur get a cell.
  std::map<std::pair<int, int>, long> confusion;
  for (const VoiceFileResult& r : evaluation.files) {
    if (!r.error.empty()) {
      ++failed;
      continue;
    }
    correct += r.recognizedWord == r.expectedWord;
    ++confusion[{r.expectedWord, r.recognizedWord}];
  }
  // Failed files stay in this count and so lower the accuracy: 7 correct and 2 failed among 10
  // files give 7 of 10, not 7 of 8.
  const long files = static_cast<long>(evaluation.files.size());
  std::string json = "{\"templates\":" + JsonString(evaluation.templates) + ShardMember(evaluation.shard) +
                     ",\"files\":" + std::to_string(files) + ",\"correct\":" + std::to_string(correct) +
                     ",\"failed\":" + std::to_string(failed) + ",\"accuracy\":" + JsonRatio(correct, files) +
                     ",\"confusion\":[";
  bool first = true;
  for (const auto& [cell, count] : confusion) {
    json += std::string(first ? "" : ",") + "{\"expected\":" + std::to_string(cell.first) +
            ",\"recognized\":" + std::to_string(cell.second) + ",\"count\":" + std::to_string(count) +
            ",\"expected_word\":" + Word(cell.first) + ",\"recognized_word\":" + Word(cell.second) + "}";
    first = false;
  }
  json += "],\"per_file\":[";
  first = true;
  for (const VoiceFileResult& r : evaluation.files) {
    json += std::string(first ? "" : ",") + "{\"file\":" + JsonString(r.file) + ",\"line\":" + std::to_string(r.line) +
            ",\"expected\":" + std::to_string(r.expectedWord);
    if (r.error.empty()) {
      json += ",\"recognized\":" + std::to_string(r.recognizedWord) +
              ",\"correct\":" + (r.recognizedWord == r.expectedWord ? "true" : "false") +
              ",\"score\":" + JsonNumber(r.score);
    } else {
      json += ",\"recognized\":null,\"correct\":false,\"error\":" + JsonString(r.error);
    }
    json += ",\"ms\":" + JsonMilliseconds(r.ms) + "}";
    first = false;
  }
  // The mean comes from the run's total time, not from the files' own times: 3000 ms over 4 files
  // gives 750. Without files it is null, which avoids dividing by zero.
  json += "],\"ms_total\":" + JsonMilliseconds(evaluation.msTotal) + ",\"ms_per_file\":" +
          (files ? JsonMilliseconds(evaluation.msTotal / static_cast<double>(files)) : "null") + "}\n";
  return json;
}

bool ReadVoiceEvaluation(const QJsonObject& result, VoiceEvaluation& evaluation, std::string& error) {
  // Reset first, so nothing from an earlier result remains. The chain stops at the first member
  // that fails, which leaves the evaluation partly filled.
  evaluation = VoiceEvaluation{};
  return ReadMember(result, "templates", evaluation.templates, error) && ReadShardMember(result, evaluation.shard, error) &&
         ReadMember(result, "ms_total", evaluation.msTotal, error) &&
         ReadEach(result, "per_file", ReadFile, evaluation.files, error);
}

}  // namespace orvane::cli
