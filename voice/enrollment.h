// Enrolment: a template table made from the user's own recordings of the
// command words, so the recogniser matches the voice it hears. Both
// `orvane enroll` and the device's training dialog make their tables here.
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

struct Enrolment {
  std::vector<EnrolledWord> words;  // kCommandWordCount, in word order
  std::vector<RefusedTake> refused;  // in file-name order
  // kCommandTemplateCount records; empty when some word has no usable take.
  TemplateTable table;

  std::vector<int> WordsWithoutTakes() const;
};

// The name a take of the word gets (`<pinyin>_<label>.wav`) and the word a
// file name names (-1 for none): the pinyin before the first underscore, any
// case, of a .wav file.
std::string TakeFileName(int wordIndex, const std::string& label);
int WordOfTakeFile(const std::string& fileName);

// Enrols from the folder's .wav files (other files and subfolders are left
// alone). False with `error` set only when the folder cannot be listed.
bool EnrolFolder(const std::string& folder, Enrolment& enrolment, std::string& error);

}  // namespace orvane
