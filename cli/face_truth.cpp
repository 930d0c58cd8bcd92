/*
 * Parses the marked faces from JSON text into a map from file name to boxes, checking the syntax,
 * then the outer object, then each list and box. The first fault ends the parse with a message:
 * syntax faults are placed by line, faults in the content by file name and box number.
 */
#include "cli/face_truth.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

#include "cli/translated.h"

namespace orvane::cli {
namespace {

constexpr int kBoxNumbers = 4;

int LineAt(const std::string& text, int offset) {
  const auto end = text.begin() + std::clamp<int>(offset, 0, static_cast<int>(text.size()));
  return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

bool ParseFaceTruth(const std::string& json, FaceTruth& truth, std::string& error) {
  truth.clear();
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = WithValues(Tr("orvane", "line %1: not valid JSON (%2)"),
                       {std::to_string(LineAt(json, parse.offset)), parse.errorString().toStdString()});
    return false;
  }
  if (!document.isObject()) {
    error = Tr("orvane", "expected an object from file names to lists of boxes [x, y, w, h]").toStdString();
    return false;
  }
  // Filled apart and moved into truth only at the end, so a failure leaves truth empty, never half
  // filled.
  FaceTruth read;
  const QJsonObject files = document.object();
  for (auto file = files.begin(); file != files.end(); ++file) {
    const std::string name = file.key().toStdString();
    if (!file.value().isArray()) {
      error = WithValues(Tr("orvane", "\"%1\": expected a list of boxes [x, y, w, h]"), {name});
      return false;
    }
    // This creates the entry even when the list is empty, so an image marked as having no faces
    // stays distinct from one not named at all.
    std::vector<FaceBox>& boxes = read[name];
    const QJsonArray list = file.value().toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
      const QJsonArray box = list[i].toArray();
      const bool numbers = list[i].isArray() && box.size() == kBoxNumbers &&
                           std::all_of(box.begin(), box.end(), [](const QJsonValue& v) { return v.isDouble(); });
      // The zero box is a mere filler for a malformed entry, which the check below refuses before
      // it can be stored.
      const FaceBox b = numbers ? FaceBox{box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()}
                                : FaceBox{};
      if (!numbers || b.x < 0 || b.y < 0 || b.width <= 0 || b.height <= 0) {
        error = WithValues(
            Tr("orvane", "\"%1\" box %2: expected [x, y, w, h], four numbers with x and y at least 0 and w and h above 0"),
            {name, std::to_string(i + 1)});
        return false;
      }
      boxes.push_back(b);
    }
  }
  truth = std::move(read);
  return true;
}

}  // namespace orvane::cli
