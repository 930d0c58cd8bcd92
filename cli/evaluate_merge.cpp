// orvane evaluate merge RESULT.json...: joins the results of the shards of one evaluation (each
// printed by `orvane evaluate faces|voice --shard K/N`, in any order) into what one run over the
// whole list prints: the files in the list's order and the totals counted again from them (recall,
// precision, F1, accuracy and the confusion matrix from the summed counts, never averaged). The
// times of the files stay as measured; ms_total is the shards' sum (their time one after another),
// and the time per file is counted from it. Refuses results of different evaluations, a shard
// given twice or missing, and a file in more than one shard, naming the result.
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/evaluate.h"
#include "cli/face_evaluation.h"
#include "cli/text_file.h"
#include "cli/voice_evaluation.h"
#include "cli/translated.h"

namespace orvane::cli {
namespace {

enum class ResultKind {
  kFaces,
  kVoice,
};

bool Refuse(const std::string& message) {
  Tell(stderr, QStringLiteral("orvane evaluate merge: %1"), {message});
  return false;
}

bool ReadResult(const std::string& path, QJsonObject& result, ResultKind& kind) {
  std::string text, error;
  if (!ReadTextFile(path, text, error)) return Refuse(error);
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parse);
  result = document.object();
  if (parse.error != QJsonParseError::NoError || !document.isObject())
    return Refuse(WithValues(Tr("orvane", "%1: not a result of orvane evaluate"), {path}));
  if (result.contains(QLatin1StringView("engine"))) kind = ResultKind::kFaces;
  else if (result.contains(QLatin1StringView("templates"))) kind = ResultKind::kVoice;
  else return Refuse(WithValues(Tr("orvane", "%1: not a result of orvane evaluate faces or voice"), {path}));
  return true;
}

// What the merge needs to know of each kind of evaluation.
struct FacesKind {
  using Evaluation = FaceEvaluation;
  using File = FaceFileResult;
  static bool Read(const QJsonObject& result, Evaluation& e, std::string& error) {
    return ReadFaceEvaluation(result, e, error);
  }
  static std::string Json(const Evaluation& e) { return FaceEvaluationJson(e); }
  // What shards of one evaluation share.
  static const std::string& Label(const Evaluation& e) { return e.engine; }
  // The list's order: by file name.
  static bool Before(const File& a, const File& b) { return a.file < b.file; }
  static std::string Name(const File& f) { return f.file; }
};

struct VoiceKind {
  using Evaluation = VoiceEvaluation;
  using File = VoiceFileResult;
  static bool Read(const QJsonObject& result, Evaluation& e, std::string& error) {
    return ReadVoiceEvaluation(result, e, error);
  }
  static std::string Json(const Evaluation& e) { return VoiceEvaluationJson(e); }
  static const std::string& Label(const Evaluation& e) { return e.templates; }
  // The manifest's order.
  static bool Before(const File& a, const File& b) { return a.line < b.line; }
  static std::string Name(const File& f) {
    return WithValues(Tr("orvane", "%1 (manifest line %2)"), {f.file, std::to_string(f.line)});
  }
};

// The shards' files in the list's order, once each, with the times summed: when the results are
// the N shards of one evaluation (a result without a shard is the whole list, shard 1 of 1).
template <class Kind>
bool Join(std::vector<typename Kind::Evaluation>& parts, const std::vector<std::string>& paths,
          typename Kind::Evaluation& whole) {
  const auto shardOf = [](const typename Kind::Evaluation& part) {
    return part.shard.value_or(Shard{1, 1, static_cast<long>(part.files.size())});
  };
  const Shard first = shardOf(parts.front());
  std::vector<std::string> given(static_cast<size_t>(first.count));
  long files = 0;
  for (size_t p = 0; p < parts.size(); ++p) {
    const Shard shard = shardOf(parts[p]);
    if (Kind::Label(parts[p]) != Kind::Label(parts.front()))
      return Refuse(WithValues(Tr("orvane", "%1: another evaluation (\"%2\") than %3 (\"%4\")"),
                               {paths[p], Kind::Label(parts[p]), paths.front(), Kind::Label(parts.front())}));
    if (shard.count != first.count || shard.listed != first.listed)
      return Refuse(WithValues(Tr("orvane", "%1: shard %2 of %3 in a list of %4, but %5 is shard %6 of %7 in a list of %8"),
                               {paths[p], std::to_string(shard.index), std::to_string(shard.count),
                                std::to_string(shard.listed), paths.front(), std::to_string(first.index),
                                std::to_string(first.count), std::to_string(first.listed)}));
    std::string& slot = given[static_cast<size_t>(shard.index - 1)];
    if (!slot.empty())
      return Refuse(WithValues(Tr("orvane", "%1: shard %2 of %3 is also %4"),
                               {paths[p], std::to_string(shard.index), std::to_string(shard.count), slot}));
    slot = paths[p];
    files += static_cast<long>(parts[p].files.size());
  }
  for (size_t k = 0; k < given.size(); ++k)
    if (given[k].empty())
      return Refuse(WithValues(Tr("orvane", "shard %1 of %2 is missing"),
                               {std::to_string(k + 1), std::to_string(first.count)}));
  if (files != first.listed)
    return Refuse(WithValues(Tr("orvane", "the shards hold %1 files of a list of %2"),
                             {std::to_string(files), std::to_string(first.listed)}));

  whole = std::move(parts.front());
  whole.shard.reset();
  for (size_t p = 1; p < parts.size(); ++p) {
    whole.msTotal += parts[p].msTotal;
    for (typename Kind::File& file : parts[p].files) whole.files.push_back(std::move(file));
  }
  std::stable_sort(whole.files.begin(), whole.files.end(), Kind::Before);
  for (size_t i = 1; i < whole.files.size(); ++i)
    if (!Kind::Before(whole.files[i - 1], whole.files[i]))
      return Refuse(WithValues(Tr("orvane", "%1 is in more than one shard"), {Kind::Name(whole.files[i])}));
  return true;
}

template <class Kind>
int Merge(const std::vector<QJsonObject>& results, const std::vector<std::string>& paths) {
  std::vector<typename Kind::Evaluation> parts(paths.size());
  std::string error;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!Kind::Read(results[i], parts[i], error)) {
      Refuse(paths[i] + ": " + error);
      return 1;
    }
  }
  typename Kind::Evaluation whole;
  if (!Join<Kind>(parts, paths, whole)) return 1;
  std::fputs(Kind::Json(whole).c_str(), stdout);
  return 0;
}

}  // namespace

int RunEvaluateMerge(int argc, char** argv) {
  if (argc < 1) return TellUsage({kEvaluateMergeSynopsis});
  std::vector<std::string> paths(argv, argv + argc);
  std::vector<QJsonObject> results(paths.size());
  ResultKind kind = ResultKind::kFaces;
  for (size_t i = 0; i < paths.size(); ++i) {
    ResultKind thisKind = ResultKind::kFaces;
    if (!ReadResult(paths[i], results[i], thisKind)) return 1;
    if (i > 0 && thisKind != kind) {
      Refuse(WithValues(Tr("orvane", "%1: not the same evaluation (faces or voice) as %2"), {paths[i], paths.front()}));
      return 1;
    }
    kind = thisKind;
  }
  return kind == ResultKind::kFaces ? Merge<FacesKind>(results, paths) : Merge<VoiceKind>(results, paths);
}

}  // namespace orvane::cli
