/*
 * Turns a face evaluation into one line of JSON and back. Writing walks the files once, summing
 * their counts and building the per_file text, then puts the totals in front of it. Reading takes
 * the engine, the shard, ms_total and the files, and passes over the written totals and rates,
 * since they follow from the files. A member added to the writer is lost in a merge unless the
 * reader takes it too.
 */
#include "cli/face_evaluation.h"

#include <QJsonArray>

#include "cli/json.h"
#include "cli/json_reading.h"
#include "cli/translated.h"

namespace orvane::cli {
namespace {

constexpr int kBoxNumbers = 4;

std::string Box(const FaceBox& b) {
  return "[" + JsonNumber(b.x) + "," + JsonNumber(b.y) + "," + JsonNumber(b.width) + "," + JsonNumber(b.height) + "]";
}

// With 4 marked, 5 found and 3 matched over 2 images: recall is 3/4, precision 3/5, F1 6/9, and
// false positives per image (5 - 3)/2 = 1.
std::string Rates(const FaceScore& s, long images) {
  const long tp = s.matched;
  // F1 from the counts: 2TP / (marked + found), null when there is nothing either way.
  return ",\"recall\":" + JsonRatio(tp, s.marked) + ",\"precision\":" + JsonRatio(tp, s.found) +
         ",\"f1\":" + JsonRatio(2 * tp, static_cast<long>(s.marked) + s.found) +
         ",\"false_positives_per_image\":" + JsonRatio(s.falsePositives(), images);
}

std::string Counts(const FaceScore& s) {
  return "\"marked\":" + std::to_string(s.marked) + ",\"found\":" + std::to_string(s.found) +
         ",\"matched\":" + std::to_string(s.matched) + ",\"missed\":" + std::to_string(s.missed()) +
         ",\"false_positives\":" + std::to_string(s.falsePositives());
}

// Missed and false_positives are not read, because FaceScore derives them from the three counts
// read here.
bool ReadFile(const QJsonObject& object, FaceFileResult& file, std::string& error) {
  QJsonArray faces;
  if (!ReadMember(object, "file", file.file, error) || !ReadMember(object, "marked", file.score.marked, error) ||
      !ReadMember(object, "found", file.score.found, error) ||
      !ReadMember(object, "matched", file.score.matched, error) || !ReadMember(object, "faces", faces, error) ||
      !ReadMember(object, "ms", file.ms, error))
    return false;
  // The writer leaves "error" out when the engine ran, so its absence is normal and keeps
  // file.error empty.
  if (object.contains(QLatin1StringView("error")) && !ReadMember(object, "error", file.error, error)) return false;
  for (const QJsonValue& face : faces) {
    // For a value that is not an array, toArray gives an empty one, so this is harmless before the
    // check below.
    const QJsonArray box = face.toArray();
    if (!face.isArray() || box.size() != kBoxNumbers) {
      error = Tr("orvane", "\"faces\": expected boxes [x, y, w, h]").toStdString();
      return false;
    }
    file.faces.push_back({box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()});
  }
  return true;
}

}  // namespace

std::string FaceEvaluationJson(const FaceEvaluation& evaluation) {
  FaceScore total;
  long refused = 0;
  std::string files;
  for (const FaceFileResult& f : evaluation.files) {
    total.marked += f.score.marked;
    total.found += f.score.found;
    total.matched += f.score.matched;
    // Adds 1 for a file with an error text; such a file still counts among the images that the
    // per-image figures divide by.
    refused += !f.error.empty();
    files += std::string(files.empty() ? "" : ",") + "{\"file\":" + JsonString(f.file) + "," + Counts(f.score) +
             ",\"faces\":[";
    for (size_t i = 0; i < f.faces.size(); ++i) files += (i ? "," : "") + Box(f.faces[i]);
    files += "]";
    if (!f.error.empty()) files += ",\"error\":" + JsonString(f.error);
    files += ",\"ms\":" + JsonMilliseconds(f.ms) + "}";
  }
  // An empty slice of a shard gives 0 images, for which ms_per_image is written as null instead of
  // dividing by zero.
  const long images = static_cast<long>(evaluation.files.size());
  return "{\"engine\":" + JsonString(evaluation.engine) + ShardMember(evaluation.shard) +
         ",\"images\":" + std::to_string(images) + ",\"refused\":" + std::to_string(refused) + "," + Counts(total) +
         Rates(total, images) + ",\"ms_total\":" + JsonMilliseconds(evaluation.msTotal) +
         ",\"ms_per_image\":" + (images ? JsonMilliseconds(evaluation.msTotal / static_cast<double>(images)) : "null") +
         ",\"per_file\":[" + files + "]}\n";
}

bool ReadFaceEvaluation(const QJsonObject& result, FaceEvaluation& evaluation, std::string& error) {
  evaluation = FaceEvaluation{};
  // The chain stops at the first member that fails, so the members after it stay unread and the
  // evaluation is usable only when this returns true.
  return ReadMember(result, "engine", evaluation.engine, error) && ReadShardMember(result, evaluation.shard, error) &&
         ReadMember(result, "ms_total", evaluation.msTotal, error) &&
         ReadEach(result, "per_file", ReadFile, evaluation.files, error);
}

}  // namespace orvane::cli
