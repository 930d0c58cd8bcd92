// The device's narrow GBK text as Qt shows it.
#pragma once

#include <QString>
#include <string_view>

#include "codepage/gbk.h"

namespace orvane {

inline QString QStringFromGbk(std::string_view gbkText) {
  const std::u16string wide = gbk::ToUtf16(gbkText);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

}  // namespace orvane
