// What a file dropped on the device window asks for: a photograph goes to the face command, a
// recording to the voice command; anything else is refused with a message for the user.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace orvane {

enum class DropCommand { kFace, kVoice, kRefused };

struct DroppedFile {
  DropCommand command = DropCommand::kRefused;
  QString path;
  // Why a drop is refused; empty otherwise.
  QString refusal;
};

// Decided by the file's type as the system knows it (platform/file_kind.h). Only one local file at
// a time: the device opens one.
DroppedFile ClassifyDrop(const QList<QUrl>& urls);

}  // namespace orvane
