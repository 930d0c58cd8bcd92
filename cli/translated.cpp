/*
 * Tr looks a text up in one translator shared by the whole process and falls back to the English;
 * WithValues then fills the numbered places, and Tell adds the line end and writes the bytes.
 * Values are joined only after the text has become UTF-8, so they never pass through QString.
 */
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


std::string WithValues(const QString& text, std::initializer_list<std::string_view> values) {
  const std::string pattern = text.toStdString();
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // A next character other than 1 to 9, or the end of the text, gives values.size(), which the
    // test below rejects. With two values, %2 takes index 1, while %3 gives index 2 and is copied
    // as it stands.
    const size_t number = next >= '1' && next <= '9' ? static_cast<size_t>(next - '1') : values.size();
    if (pattern[i] == '%' && number < values.size()) {
      out += values.begin()[number];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

void Tell(FILE* to, const QString& text, std::initializer_list<std::string_view> values) {
  const std::string line = WithValues(text, values) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
}

}  // namespace orvane::cli
