/*
 * Tries a fixed list of places for the device page, stops at the first that is a file, and words
 * the message for when none is.
 */
#include "host/page_location.h"

#include <QDir>
#include <QFileInfo>

#include "host/trovik_text.h"

namespace orvane {
namespace {

const QString kPageInFolder = QStringLiteral("htmls/main.htm");

}  // namespace

PageSearch FindDevicePage(const QString& currentFolder, const QString& programFolder, const QString& installedData) {
  const QDir program(programFolder);
  // With the program in /usr/bin and "../share" as installed data, the last candidate is
  // /usr/share/orvane/htmls/main.htm. QDir::filePath returns an absolute installedData unchanged.
  const QString candidates[] = {
      QDir(currentFolder).filePath(kPageInFolder),                                         // as the device does
      program.filePath(QStringLiteral("../") + kPageInFolder),                             // a build tree
      QDir(program.filePath(installedData)).filePath(QStringLiteral("orvane/") + kPageInFolder),  // installed
  };
  PageSearch search;
  for (const QString& candidate : candidates) {
    // Cleaned before it is recorded, so the message lists paths without "..".
    const QString path = QDir::cleanPath(candidate);
    search.tried << path;
    if (QFileInfo(path).isFile()) {
      search.page = path;
      break;
    }
  }
  return search;
}

QString PageNotFoundMessage(const QStringList& tried) {
  return TrovikText::tr("The device page was not found. Looked for:\n%1")
      .arg(tried.join(QLatin1Char('\n')));
}

}  // namespace orvane
