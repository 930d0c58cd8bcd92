// Which input tables the device answers with: each file of the data folder (platform/data_folder.h)
// that is present and sound stands in for its built-in table; an absent one keeps the built-in
// table, and so does a refused one, whose first problem is told. A table is taken whole or not at
// all. The key router holds the tables by their shared owner, so tables loaded again (the device's
// "Reload data") replace them without pulling anything from under a list still open.
#pragma once

#include <memory>
#include <vector>

#include "platform/data_file.h"
#include "textentry/input_table_files.h"
#include "textentry/input_tables.h"

namespace orvane {

struct ActiveInputTables {
  std::shared_ptr<const InputTables> tables;
  std::vector<DataFileUse> files;  // one for each file of InputTableFileKinds(), in its order
  // What each table was read from; null where the built-in table answers. Loading again keeps one
  // of these for a file it refuses.
  std::shared_ptr<const SyllableFile> syllableFile;
  std::shared_ptr<const WordFile> wordFiles[kLongestWord - kShortestWord + 1];
};

// The built-in tables under a shared owner that owns nothing (they are constant data).
std::shared_ptr<const InputTables> SharedBuiltinInputTables();

// Reads the files of `folder` that are present; with no folder present, reads nothing. The
// built-in table answers for a file refused, or, when the tables `inUse` are given (loading again
// while the device runs), the table in use for it: a file spoilt meanwhile changes nothing.
ActiveInputTables LoadInputTables(const DataFolder& folder, const ActiveInputTables* inUse = nullptr);

// syllables.txt, words2.txt, words3.txt, words4.txt: their checks and built-in contents.
const std::vector<DataFileKind>& InputTableFileKinds();

}  // namespace orvane
