// The person's settings for the desk program, one file in the user's settings folder as
// platform/user_folders.h finds it ($XDG_CONFIG_HOME/orvane/trovik.conf, ~/.config/orvane/...):
// where the device window stood and its scale, the folder last used in a file dialog. Header-only, like the
// prompts that use it.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <memory>

#include "platform/user_folders.h"

namespace orvane {

// Without a settings folder (neither variable names one) nothing is kept.
inline std::unique_ptr<QSettings> UserSettings() {
  const std::string folder = UserConfigFolder(ProcessUserFolderEnvironment());
  const QString file = folder.empty() ? QString() : QString::fromStdString(folder) + QStringLiteral("/trovik.conf");
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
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
