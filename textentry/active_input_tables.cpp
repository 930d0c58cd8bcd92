#include "textentry/active_input_tables.h"

namespace orvane {
namespace {

constexpr int kWordFiles = kLongestWord - kShortestWord + 1;
// The order of InputTableFileChecks(): the syllables, then the words by length.
constexpr size_t kSyllableFileIndex = 0;
constexpr size_t WordFileIndex(int length) { return 1 + static_cast<size_t>(length - kShortestWord); }

// The view the router reads, with the owners of what it points into: what no file replaced stays
// built-in.
struct TableParts {
  InputTables view = BuiltinInputTables();
  std::shared_ptr<const SyllableFile> syllables;
  std::shared_ptr<const WordFile> words[kWordFiles];
};

WordTable& WordsOf(InputTables& tables, int length) {
  return length == 2 ? tables.words2 : length == 3 ? tables.words3 : tables.words4;
}

// The folder's file for `use` read into a new `File` (made of `args`), or, when it is refused,
// `kept` (the one in use, null for the built-in table); null when the file is absent.
template <typename File, typename... Args>
std::shared_ptr<const File> ReadPresent(const DataFolder& folder, DataFileUse& use, std::shared_ptr<const File> kept,
                                        const DataFileUse* keptUse, Args... args) {
  const std::string path = DataFileIn(folder, use.name.c_str());
  if (path.empty()) return nullptr;
  auto file = std::make_shared<File>(args...);
  DataFileProblems problems;
  if (file->Read(path, problems)) {
    use.path = path;
    return file;
  }
  use.refusal = problems.messages().front();
  if (kept) use.path = keptUse->path;
  return kept;
}

std::string BuiltinSyllables() { return SyllableFileText(BuiltinInputTables().syllables); }

template <int kLength>
std::string BuiltinWords() {
  InputTables builtin = BuiltinInputTables();
  return WordFileText(WordsOf(builtin, kLength));
}

}  // namespace

std::shared_ptr<const InputTables> SharedBuiltinInputTables() {
  // An empty owner: the pointer is shared without anything to free.
  return std::shared_ptr<const InputTables>(std::shared_ptr<void>(), &BuiltinInputTables());
}

ActiveInputTables LoadInputTables(const DataFolder& folder, const ActiveInputTables* inUse) {
  ActiveInputTables active;
  active.tables = SharedBuiltinInputTables();
  active.files = BuiltinDataFileUses(InputTableFileChecks());
  if (!folder.present) return active;

  const auto keptUse = [&](size_t index) { return inUse ? &inUse->files[index] : nullptr; };
  active.syllableFile = ReadPresent(folder, active.files[kSyllableFileIndex], inUse ? inUse->syllableFile : nullptr,
                                    keptUse(kSyllableFileIndex));
  bool any = active.syllableFile != nullptr;
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    const int i = length - kShortestWord;
    active.wordFiles[i] = ReadPresent(folder, active.files[WordFileIndex(length)], inUse ? inUse->wordFiles[i] : nullptr,
                                      keptUse(WordFileIndex(length)), length);
    any = any || active.wordFiles[i] != nullptr;
  }
  if (!any) return active;

  auto parts = std::make_shared<TableParts>();
  parts->syllables = active.syllableFile;
  if (parts->syllables) parts->view.syllables = parts->syllables->table();
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    const int i = length - kShortestWord;
    parts->words[i] = active.wordFiles[i];
    if (parts->words[i]) WordsOf(parts->view, length) = parts->words[i]->table();
  }
  // The view is shared under the owner of everything it points at.
  active.tables = std::shared_ptr<const InputTables>(parts, &parts->view);
  return active;
}

const std::vector<DataFileKind>& InputTableFileKinds() {
  static const std::vector<DataFileKind> kinds =
      DataFileKinds(InputTableFileChecks(), {BuiltinSyllables, BuiltinWords<2>, BuiltinWords<3>, BuiltinWords<4>});
  return kinds;
}

}  // namespace orvane
