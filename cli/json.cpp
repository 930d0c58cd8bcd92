/*
 * Builds JSON as plain strings: each function returns a finished fragment that callers join by
 * concatenation. Ratios and times end in JsonNumber, so a value that is not finite comes out as
 * null rather than as text JSON does not allow.
 */
#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane::cli {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed and land
        // here; with it, UTF-8 sequences are copied unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string JsonRatio(long numerator, long denominator) {
  return denominator == 0 ? "null" : JsonNumber(static_cast<double>(numerator) / static_cast<double>(denominator));
}

std::string JsonMilliseconds(double ms) {
  constexpr double kMicrosecondsPerMs = 1000.0;
  // 1.23456 becomes 1234.56, rounds to 1235 and prints as 1.235.
  return JsonNumber(std::round(ms * kMicrosecondsPerMs) / kMicrosecondsPerMs);
}

std::string WithJsonMember(std::string object, std::string_view name, std::string_view value) {
  // The last '}' must be the object's own, and the comma counts on a member before it: {"a":1}
  // becomes {"a":1,"b":2}.
  object.insert(object.rfind('}'), "," + JsonString(name) + ":" + std::string(value));
  return object;
}

}  // namespace orvane::cli
