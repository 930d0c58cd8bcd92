// orvane's own texts in the session's language (platform/translations.h). Each is written where
// it is used, in English, as Tr("orvane", "text"): lupdate reads Tr as Qt's translate, so the text
// lands in cli/translations/ for translators. A text with values takes them as %1, %2 (WithValues,
// or QString::arg), never as printf conversions, so no translation can change how its values are read.
#pragma once

#include <QString>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvane::cli {

// The translation of `text` in `context`, or `text` itself.
QString Tr(const char* context, const char* text);

// `text` as UTF-8 with %1 ... %9 replaced by `values`, in one pass and byte for byte: a path or a
// reason need not be UTF-8, and a value holding "%2" stays as it is. A % before anything else, or
// before a number with no value, stays too.
std::string WithValues(const QString& text, std::initializer_list<std::string_view> values = {});

// Writes WithValues(text, values) and a line end to `to`.
void Tell(FILE* to, const QString& text, std::initializer_list<std::string_view> values = {});

}  // namespace orvane::cli
