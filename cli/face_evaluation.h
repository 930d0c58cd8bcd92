// What `orvane evaluate faces` found, as data: each image with its counts, the faces found and its
// time, written as the JSON the command prints and read back from it, so that the results of
// shards can be joined. The totals are never stored: they are counted from the files each time
// they are written, so a joined result prints what one run over all the files prints.
#pragma once

#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

#include "cli/evaluation_spread.h"
#include "cli/face_scoring.h"

namespace orvane::cli {

struct FaceFileResult {
  std::string file;  // the name within the folder
  FaceScore score;
  std::vector<FaceBox> faces;  // as found, rows from the top
  std::string error;           // why the engine refused the image; empty when it ran
  double ms = 0.0;
};

struct FaceEvaluation {
  std::string engine;  // "device" or "reference"
  std::optional<Shard> shard;
  std::vector<FaceFileResult> files;  // by file name
  double msTotal = 0.0;               // the run's wall time
};

// One object on one line: the engine, the totals (recall, precision, F1 and false positives per
// image from the summed counts), the times and every file.
std::string FaceEvaluationJson(const FaceEvaluation& evaluation);

// The evaluation a result holds; false with `error` saying which member is wrong.
bool ReadFaceEvaluation(const QJsonObject& result, FaceEvaluation& evaluation, std::string& error);

}  // namespace orvane::cli
