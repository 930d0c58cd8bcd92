/*
 * Checks the JSON kind of a member before taking its value. The overloads share one pattern: look
 * the member up, then either store it and return true, or have Wrong fill the error and return
 * false with the value untouched. A missing member reads as undefined, which fails every kind
 * check, so it gets the same message as one of the wrong kind.
 */
#include "cli/json_reading.h"

#include <QJsonArray>

#include <climits>
#include <cmath>

#include "cli/translated.h"

namespace orvane::cli {
namespace {

// The result is false in every case, so a reader can set the message and fail in one statement.
bool Wrong(const char* name, const QString& expected, std::string& error) {
  error = WithValues(expected, {name});
  return false;
}

}  // namespace

bool ReadMember(const QJsonObject& object, const char* name, std::string& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isString()) return Wrong(name, Tr("orvane", "\"%1\": expected a string"), error);
  value = member.toString().toStdString();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, int& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  // This is 0 for a member that is not a number, so isDouble has to be tested too. 3.5 differs
  // from its floor, 3, and is refused; the range is tested before the cast, which is undefined for
  // a value int cannot hold.
  const double number = member.toDouble();
  if (!member.isDouble() || number != std::floor(number) || number < INT_MIN || number > INT_MAX)
    return Wrong(name, Tr("orvane", "\"%1\": expected a whole number"), error);
  value = static_cast<int>(number);
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, double& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isDouble()) return Wrong(name, Tr("orvane", "\"%1\": expected a number"), error);
  value = member.toDouble();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, QJsonArray& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isArray()) return Wrong(name, Tr("orvane", "\"%1\": expected a list"), error);
  value = member.toArray();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, QJsonObject& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isObject()) return Wrong(name, Tr("orvane", "\"%1\": expected an object"), error);
  value = member.toObject();
  return true;
}

}  // namespace orvane::cli
