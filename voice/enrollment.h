// Enrolment: a template table made from the user's own recordings of the
// command words, so the recogniser matches the voice it hears. Both
// `orvane enroll` and the device's training dialog make their tables here.
// A person who uses ten commands need not record fifty: the words without a
// usable take can keep their built-in templates.
#pragma once

#include <string>
#include <vector>

#include "voice/feature_sequence.h"
#include "voice/template_table.h"

namespace orvane {

// One usable recording of a word.
struct EnrolmentTake {
  std::string file;  // the name within the folder
  uint32_t frameCount = 0;
  FeatureSequence features;
};

struct EnrolledWord {
  int wordIndex = 0;
  std::vector<EnrolmentTake> takes;  // every usable take, in file-name order
  // The takes stored, kTemplatesPerWord indices into `takes` in table order;
  // fewer takes than that are repeated.
  std::vector<int> used;
  // Leave one out: each take recognised against the table whose templates of
  // this word are chosen from the word's other takes. Nothing tried with fewer
  // than two takes.
  int leaveOneOutTried = 0;
  int leaveOneOutRecognised = 0;
};

struct RefusedTake {
  std::string file;
  std::string reason;
};

// What the table holds for a word without a usable take.
enum class MissingWords {
  kRefuse,       // nothing: no table unless every word has a usable take
  kKeepBuiltIn,  // the word's built-in templates (records 4w .. 4w + 3 as built in)
};

struct Enrolment {
  std::vector<EnrolledWord> words;  // kCommandWordCount, in word order
  std::vector<RefusedTake> refused;  // in file-name order
  // kCommandTemplateCount records, or empty when there is no table to write:
  // no word has a usable take, or some word has none and MissingWords::kRefuse
  // was asked for. With kKeepBuiltIn, the words WordsWithoutTakes() lists hold
  // their built-in templates.
  TemplateTable table;

  std::vector<int> WordsWithoutTakes() const;
};

// The name a take of the word gets (`<pinyin>_<label>.wav`) and the word a
// file name names (-1 for none): the pinyin before the first underscore, any
// case, of a .wav file.
std::string TakeFileName(int wordIndex, const std::string& label);
int WordOfTakeFile(const std::string& fileName);

// The .wav files of a folder (regular files, the extension in any case), sorted by name. False
// with `error` set when the folder cannot be listed.
bool ListWaveFiles(const std::string& folder, std::vector<std::string>& names, std::string& error);

// Enrols from the folder's .wav files (other files and subfolders are left
// alone). False with `error` set only when the folder cannot be listed.
// Templates are chosen, and each take is left out and recognised, against the
// table as it is written: the built-in templates of the words without takes
// stand beside the chosen takes.
bool EnrolFolder(const std::string& folder, Enrolment& enrolment, std::string& error, MissingWords missing);

// What became of a recording offered as a take.
enum class TakeCopy {
  kKept,
  kRefused,     // it cannot be a take: EnrolFolder would refuse it
  kNotWritten,  // the take's file cannot be written
};

// Checks the recording at `source` as EnrolFolder checks its takes and, when it can be one, writes
// it to `takePath` (replacing what is there) as a 16-bit mono wave at its own rate, its samples as
// recorded: how the training dialog takes recordings from files. Unless kept, `why` says why not:
// the refusal as RefusedTake words it, or the file that cannot be written with the system's reason.
TakeCopy CopyTake(const std::string& source, const std::string& takePath, std::string& why);

}  // namespace orvane
