#include "host/dropped_file.h"

#include <QFileInfo>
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

DroppedFile Refused(const QString& path, const QString& why) { return {DropCommand::kRefused, path, why}; }

}  // namespace

DroppedFile ClassifyDrop(const QList<QUrl>& urls) {
  if (urls.size() != 1) return Refused(QString(), QStringLiteral("Drop one file at a time."));
  if (!urls.first().isLocalFile())
    return Refused(QString(), QStringLiteral("Only a file on this computer can be dropped on the device."));
  const QString path = urls.first().toLocalFile();
  const QFileInfo info(path);
  if (!info.isFile()) return Refused(path, QStringLiteral("%1 is not a file.").arg(info.fileName()));
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
  if (type.name().startsWith(QLatin1String("image/"))) return {DropCommand::kFace, path, QString()};
  if (IsWave(type)) return {DropCommand::kVoice, path, QString()};
  return Refused(path, QStringLiteral("%1 is neither a photograph nor a wave recording (%2).\n"
                                      "Drop a photograph to find its faces, or a wave file to name its command.")
                           .arg(info.fileName(), type.comment()));
}

QString PaneKey(DropCommand command) {
  switch (command) {
    case DropCommand::kFace: return QStringLiteral("$F");
    case DropCommand::kVoice: return QStringLiteral("$V");
    default: return QString();
  }
}

}  // namespace orvane
