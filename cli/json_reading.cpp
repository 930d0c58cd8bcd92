#include "cli/json_reading.h"

#include <QJsonArray>

#include <climits>
#include <cmath>

namespace orvane::cli {
namespace {

bool Wrong(const char* name, const char* expected, std::string& error) {
  error = "\"" + std::string(name) + "\": expected " + expected;
  return false;
}

}  // namespace

bool ReadMember(const QJsonObject& object, const char* name, std::string& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isString()) return Wrong(name, "a string", error);
  value = member.toString().toStdString();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, int& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  const double number = member.toDouble();
  if (!member.isDouble() || number != std::floor(number) || number < INT_MIN || number > INT_MAX)
    return Wrong(name, "a whole number", error);
  value = static_cast<int>(number);
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, double& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isDouble()) return Wrong(name, "a number", error);
  value = member.toDouble();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, QJsonArray& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isArray()) return Wrong(name, "a list", error);
  value = member.toArray();
  return true;
}

bool ReadMember(const QJsonObject& object, const char* name, QJsonObject& value, std::string& error) {
  const QJsonValue member = object.value(QLatin1StringView(name));
  if (!member.isObject()) return Wrong(name, "an object", error);
  value = member.toObject();
  return true;
}

}  // namespace orvane::cli
