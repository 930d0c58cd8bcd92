#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "platform/module_loader.h"

namespace orvane {

QStringList TranslationFolders() {
  const QString program = QString::fromStdString(ProgramFolder());
  return {program + QStringLiteral("/translations"),
          program + QStringLiteral("/" ORVANE_INSTALLED_TRANSLATION_FOLDER)};
}

std::unique_ptr<QTranslator> LoadTranslation(const QString& catalogue) {
  auto translator = std::make_unique<QTranslator>();
  // QLocale() holds the session's languages in order (LANGUAGE's list, or the locale's).
  for (const QString& folder : TranslationFolders()) {
    if (translator->load(QLocale(), catalogue, QStringLiteral("_"), folder)) return translator;
  }
  return nullptr;
}

bool InstallTranslations(QCoreApplication& app, const QString& catalogue) {
  std::unique_ptr<QTranslator> ours = LoadTranslation(catalogue);
  if (!ours) return false;
  // Qt's own only beside ours: an English program with Chinese standard buttons would read oddly.
  auto* qt = new QTranslator(&app);
  if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  QTranslator* kept = ours.release();
  kept->setParent(&app);
  QCoreApplication::installTranslator(kept);
  return true;
}

}  // namespace orvane
