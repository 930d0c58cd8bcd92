#include "textentry/active_input_tables.h"

#include "textentry/input_table_files.h"

namespace orvane {
namespace {

constexpr size_t kWordFiles = kLongestWord - kShortestWord + 1;
// The order of InputTableFileChecks(): the syllables, then the words by length.
constexpr size_t kSyllableFileIndex = 0;
constexpr size_t WordFileIndex(int length) { return 1 + static_cast<size_t>(length - kShortestWord); }

// The tables read from files, each in place of its built-in table, and the view the router reads:
// what no file replaced stays built-in.
struct LoadedInputTables {
  SyllableFile syllables;
  WordFile words[kWordFiles] = {WordFile(2), WordFile(3), WordFile(4)};
  InputTables view = BuiltinInputTables();
};

WordTable& WordsOf(InputTables& tables, int length) {
  return length == 2 ? tables.words2 : length == 3 ? tables.words3 : tables.words4;
}

// Reads the folder's file for `use` when it is present: false when absent or refused (then with
// the refusal).
template <typename File>
bool ReadPresent(const DataFolder& folder, File& file, DataFileUse& use) {
  const std::string path = DataFileIn(folder, use.name.c_str());
  if (path.empty()) return false;
  DataFileProblems problems;
  if (!file.Read(path, problems)) {
    use.refusal = problems.messages().front();
    return false;
  }
  use.path = path;
  return true;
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

ActiveInputTables LoadInputTables(const DataFolder& folder) {
  ActiveInputTables active;
  active.tables = SharedBuiltinInputTables();
  for (const DataFileCheck& file : InputTableFileChecks()) active.files.push_back({file.name, "", ""});
  if (!folder.present) return active;

  auto loaded = std::make_shared<LoadedInputTables>();
  bool any = false;
  if (ReadPresent(folder, loaded->syllables, active.files[kSyllableFileIndex])) {
    loaded->view.syllables = loaded->syllables.table();
    any = true;
  }
  for (int length = kShortestWord; length <= kLongestWord; ++length) {
    WordFile& words = loaded->words[length - kShortestWord];
    if (ReadPresent(folder, words, active.files[WordFileIndex(length)])) {
      WordsOf(loaded->view, length) = words.table();
      any = true;
    }
  }
  // The view is shared under the owner of everything it points at.
  if (any) active.tables = std::shared_ptr<const InputTables>(loaded, &loaded->view);
  return active;
}

const std::vector<DataFileKind>& InputTableFileKinds() {
  static const std::vector<DataFileKind> kinds = [] {
    const std::vector<DataFileCheck>& checks = InputTableFileChecks();
    std::string (*const builtin[])() = {BuiltinSyllables, BuiltinWords<2>, BuiltinWords<3>, BuiltinWords<4>};
    std::vector<DataFileKind> all;
    for (size_t i = 0; i < checks.size(); ++i) all.push_back({checks[i].name, checks[i].check, builtin[i]});
    return all;
  }();
  return kinds;
}

}  // namespace orvane
