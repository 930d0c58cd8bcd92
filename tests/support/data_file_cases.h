// What the tests of each kind of data file share: a kind found by its file's name, and a case of a
// file refused (the built-in file edited, and what the refusal says after the file's path).
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data_file.h"

namespace orvane::testing {

// The place of the kind named `name` among `kinds` (which is also its place among the files in use).
inline size_t KindIndex(const std::vector<DataFileKind>& kinds, const std::string& name) {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (name == kinds[i].name) return i;
  throw std::invalid_argument(name);
}

using Edit = std::function<std::string(std::string)>;

struct DataFileRefusal {
  const char* name;
  const char* file;
  Edit edit;           // of the built-in file
  std::string reason;  // what follows the file's path
};

inline void PrintTo(const DataFileRefusal& r, std::ostream* os) { *os << r.name; }

}  // namespace orvane::testing
