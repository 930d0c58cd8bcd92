#include "cli/translated.h"

#include <QTranslator>

#include <memory>

#include "platform/translations.h"

namespace orvane::cli {
namespace {

// Loaded once, on the first text: most commands run without a Qt application object, which
// QCoreApplication::translate would need.
const QTranslator* Translation() {
  static const std::unique_ptr<QTranslator> translation = LoadTranslation(QStringLiteral("orvane"));
  return translation.get();
}

}  // namespace

QString Tr(const char* context, const char* text) {
  const QTranslator* translation = Translation();
  QString translated;
  if (translation) translated = translation->translate(context, text);
  return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}

std::string TrUtf8(const char* context, const char* text) { return Tr(context, text).toStdString(); }

}  // namespace orvane::cli
