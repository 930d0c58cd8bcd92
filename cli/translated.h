// orvane's own texts in the session's language (platform/translations.h). Each is written where
// it is used, in English, as Tr("orvane", "text"): lupdate reads Tr as Qt's translate, so the text
// lands in cli/translations/ for translators. A text with values takes them as %1, %2 (QString::arg),
// never as printf conversions, so no translation can change how its values are read.
#pragma once

#include <QString>

#include <string>

namespace orvane::cli {

// The translation of `text` in `context`, or `text` itself.
QString Tr(const char* context, const char* text);

// The same as UTF-8, for the terminal.
std::string TrUtf8(const char* context, const char* text);

}  // namespace orvane::cli
