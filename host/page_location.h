// Where the device page is read from. The current folder comes first, as on
// the device; then the page built or installed with the program, so trovik
// starts from any folder.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

struct PageSearch {
  QString page;       // the page found; empty when no candidate exists
  QStringList tried;  // the candidates looked at, in order, up to the one found
};

// `installedData` is the installed data folder, relative to `programFolder`
// (as installed: "../share") or absolute.
PageSearch FindDevicePage(const QString& currentFolder, const QString& programFolder, const QString& installedData);

// What the user is told when no candidate exists.
QString PageNotFoundMessage(const QStringList& tried);

}  // namespace orvane
