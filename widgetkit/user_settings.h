// The person's settings for the desk program, one file under the XDG config folder
// ($XDG_CONFIG_HOME/orvane/trovik.conf): where the device window stood, the folder last used in
// a file dialog. Header-only, like the prompts that use it.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <memory>

namespace orvane {

inline std::unique_ptr<QSettings> UserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("orvane"),
                                     QStringLiteral("trovik"));
}

inline constexpr char kLastFolderKey[] = "dialogs/lastFolder";

// The folder a file dialog starts in: the one last used, while it exists; empty otherwise.
inline QString LastUsedFolder() {
  const QString folder = UserSettings()->value(QLatin1String(kLastFolderKey)).toString();
  return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

inline void RememberFolderOf(const QString& file) {
  UserSettings()->setValue(QLatin1String(kLastFolderKey), QFileInfo(file).absolutePath());
}

}  // namespace orvane
