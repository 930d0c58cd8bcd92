/*
 * Turns a drop into a command or a refusal through checks in a fixed order, each relying on the
 * one before: count, local address, regular file, then file type.
 */
#include "host/dropped_file.h"

#include <QFile>
#include <QFileInfo>

#include "host/trovik_text.h"
#include "platform/file_kind.h"

namespace orvane {
namespace {

DroppedFile Refused(const QString& path, const QString& why) { return {DropCommand::kRefused, path, why}; }

}  // namespace

DroppedFile ClassifyDrop(const QList<QUrl>& urls) {
  // Refuses an empty list too, so first() below has an element.
  if (urls.size() != 1) return Refused(QString(), TrovikText::tr("Drop one file at a time."));
  if (!urls.first().isLocalFile())
    return Refused(QString(), TrovikText::tr("Only a file on this computer can be dropped on the device."));
  const QString path = urls.first().toLocalFile();
  const QFileInfo info(path);
  // A folder or a missing path stops here, before its type is asked.
  if (!info.isFile()) return Refused(path, TrovikText::tr("%1 is not a file.").arg(info.fileName()));
  const FileType type = TypeOfFile(QFile::encodeName(path).toStdString());
  switch (type.kind) {
    case FileKind::kPhotograph: return {DropCommand::kFace, path, QString()};
    case FileKind::kRecording: return {DropCommand::kVoice, path, QString()};
    default: break;
  }
  // Both values go in through one arg() call: chained calls would replace a %2 inside the file's
  // name.
  return Refused(path, TrovikText::tr("%1 is neither a photograph nor a wave recording (%2).\n"
                                  "Drop a photograph to find its faces, or a wave file to name its command.")
                           .arg(info.fileName(), QString::fromStdString(type.description)));
}

}  // namespace orvane
