#include "platform/file_kind.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>

namespace orvane {
namespace {

constexpr const char* kWaveTypes[] = {"audio/x-wav", "audio/vnd.wave", "audio/wav"};

bool IsWave(const QMimeType& type) {
  for (const char* name : kWaveTypes)
    if (type.inherits(QString::fromLatin1(name))) return true;
  return false;
}

}  // namespace

FileType TypeOfFile(const std::string& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QFile::decodeName(QByteArray::fromStdString(path)));
  FileType result{FileKind::kOther, type.comment().toStdString()};
  // Every image type goes to the face pane, whose own checks word what it cannot read.
  if (type.name().startsWith(QLatin1String("image/"))) result.kind = FileKind::kPhotograph;
  else if (IsWave(type)) result.kind = FileKind::kRecording;
  return result;
}

}  // namespace orvane
