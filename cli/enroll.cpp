// orvane enroll [--require-all] --out TABLE DIR: makes a template table from the
// user's own recordings of the fifty command words (DIR/<pinyin>_<anything>.wav),
// writes it to TABLE and prints what went into it as JSON. A word without a
// usable recording keeps its built-in templates (said per word), unless
// --require-all asks for every word.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/translated.h"
#include "codepage/gbk.h"
#include "voice/command_words.h"
#include "voice/enrollment.h"

namespace orvane::cli {

namespace {

// Null keeps a word that was never tried apart from one that always failed (0.0000), and avoids
// dividing by zero; 3 of 4 gives 0.7500.
std::string Accuracy(int recognised, int tried) {
  if (tried == 0) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(recognised) / tried);
  return buf;
}

// Sums the leave-one-out counts while writing the words, so the total weighs takes, not words: 1
// of 1 and 1 of 3 give 2 of 4, 0.5000, not the mean of the two rates.
std::string Report(const std::string& tablePath, const Enrolment& enrolment) {
  std::string out = "{\"table\":" + JsonString(tablePath) + ",\n\"words\":[\n";
  int tried = 0, recognised = 0;
  for (const EnrolledWord& word : enrolment.words) {
    out += "{\"word\":" + JsonString(gbk::ToUtf8(CommandWord(word.wordIndex))) +
           ",\"pinyin\":" + JsonString(CommandWordPinyin(word.wordIndex)) +
           ",\"takes\":" + std::to_string(word.takes.size()) + ",\"templates\":[";
    for (size_t i = 0; i < word.used.size(); ++i) {
      // The entries of used are positions in this word's takes, so the two lists must stay in
      // step.
      const EnrolmentTake& take = word.takes[word.used[i]];
      out += std::string(i ? "," : "") + "{\"file\":" + JsonString(take.file) +
             ",\"frames\":" + std::to_string(take.frameCount) + "}";
    }
    // A word without takes keeps its built-in templates in the table.
    out += std::string("],\"built_in\":") + (word.takes.empty() ? "true" : "false") +
           ",\"leave_one_out\":" + Accuracy(word.leaveOneOutRecognised, word.leaveOneOutTried) + "}";
    // Finds the last word by address, which works because the loop variable is a reference; a copy
    // would never match.
    out += &word == &enrolment.words.back() ? "\n" : ",\n";
    tried += word.leaveOneOutTried;
    recognised += word.leaveOneOutRecognised;
  }
  out += "],\n\"leave_one_out\":" + Accuracy(recognised, tried) +
         ",\"leave_one_out_takes\":" + std::to_string(tried) + ",\n\"refused\":[";
  for (size_t i = 0; i < enrolment.refused.size(); ++i)
    out += std::string(i ? ",\n" : "\n") + "{\"file\":" + JsonString(enrolment.refused[i].file) +
           ",\"reason\":" + JsonString(enrolment.refused[i].reason) + "}";
  return out + "]}\n";
}

}  // namespace

int RunEnroll(int argc, char** argv) {
  std::string table, folder;
  MissingWords missingWords = MissingWords::kKeepBuiltIn;
  for (int i = 0; i < argc; ++i) {
    // An --out without a value, an unknown option or a second folder reaches the last branch. It
    // clears both names and ends the loop, so that later arguments cannot fill them again and hide
    // the mistake.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) table = argv[++i];
    else if (std::strcmp(argv[i], "--require-all") == 0) missingWords = MissingWords::kRefuse;
    else if (folder.empty() && argv[i][0] != '-') folder = argv[i];
    else table.clear(), folder.clear(), i = argc;
  }
  if (table.empty() || folder.empty()) {
    return TellUsage({kEnrollSynopsis});
  }
  Enrolment enrolment;
  std::string error;
  if (!EnrolFolder(folder, enrolment, error, missingWords)) {
    Tell(stderr, QStringLiteral("orvane enroll: %1"), {error});
    return 1;
  }
  const std::vector<int> missing = enrolment.WordsWithoutTakes();
  // EnrolFolder can succeed and still leave no table. Returning here, before WriteTemplateTable,
  // leaves whatever is at the output path untouched.
  if (enrolment.table.empty()) {
    std::string words;
    for (int w : missing) words += std::string(words.empty() ? "" : ", ") + std::string(CommandWordPinyin(w));
    // With every word missing, the message names the folder alone instead of listing them all.
    if (missing.size() == enrolment.words.size())
      Tell(stderr, Tr("orvane", "orvane enroll: no usable recording of any word in %1; %2 not written"),
           {folder, table});
    else
      Tell(stderr, Tr("orvane", "orvane enroll: no usable recording of %1 in %2; %3 not written"),
           {words, folder, table});
    for (const RefusedTake& r : enrolment.refused) Tell(stderr, Tr("orvane", "  refused %1: %2"), {r.file, r.reason});
    return 1;
  }
  if (!WriteTemplateTable(table, enrolment.table, error)) {
    Tell(stderr, QStringLiteral("orvane enroll: %1"), {error});
    return 1;
  }
  // Told after the write has succeeded, since until then no table holds the kept templates.
  for (int w : missing)
    Tell(stderr, Tr("orvane", "orvane enroll: no usable recording of %1; its built-in templates are kept"),
         {CommandWordPinyin(w)});
  // The report is the one thing sent to stdout, and failures return earlier, so a reader of stdout
  // gets a whole report or nothing.
  std::fputs(Report(table, enrolment).c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
