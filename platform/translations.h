// The program's own texts in the session's language. English is the source language; a
// translation is CATALOGUE_<language>.qm, looked for beside the program (translations/, as the
// build tree has it) and then in the installed folder (share/orvane/translations). The language is
// the session's: LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG, as Qt reads them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

class QCoreApplication;

namespace orvane {

// Where the program's translations are looked for, in order.
QStringList TranslationFolders();

// The session's translation of a catalogue, or null where the session reads English or no
// translation of it is there. Usable without an application object.
std::unique_ptr<QTranslator> LoadTranslation(const QString& catalogue);

// Installs the catalogue's translation and Qt's own (its standard buttons and dialogs) in the
// application, for as long as it runs. Returns whether a translation of the catalogue was found.
bool InstallTranslations(QCoreApplication& app, const QString& catalogue);

}  // namespace orvane
