// Reading back the members of a result `orvane` wrote (for joining the results of shards), with a
// message naming the member that is missing or not of its kind.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <vector>

namespace orvane::cli {

bool ReadMember(const QJsonObject& object, const char* name, std::string& value, std::string& error);
// A whole number within int's range.
bool ReadMember(const QJsonObject& object, const char* name, int& value, std::string& error);
bool ReadMember(const QJsonObject& object, const char* name, double& value, std::string& error);
bool ReadMember(const QJsonObject& object, const char* name, QJsonArray& value, std::string& error);
bool ReadMember(const QJsonObject& object, const char* name, QJsonObject& value, std::string& error);

// Each object of the list `name` read by read(object, item, error), in order; the message says
// which item is wrong.
template <class Item, class Read>
bool ReadEach(const QJsonObject& object, const char* name, Read read, std::vector<Item>& items, std::string& error) {
  QJsonArray list;
  if (!ReadMember(object, name, list, error)) return false;
  for (qsizetype i = 0; i < list.size(); ++i) {
    Item item;
    if (!read(list[i].toObject(), item, error)) {
      error = "item " + std::to_string(i + 1) + " of \"" + name + "\": " + error;
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace orvane::cli
