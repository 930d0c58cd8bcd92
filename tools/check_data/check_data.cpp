// Checks a data file the build compiles in with the rules the device checks the data folder's
// files by, in the same code (textentry/input_table_files.h, facedetect/face_model_files.h), so a
// table the device would refuse never builds:
//   check_data NAME FILE
// NAME is the file's name in the data folder (syllables.txt, words2.txt, face_mask_202.bmp, ...).
// Prints the first problems, each naming the file, the line and the rule, and fails; silent when
// the file is sound.
#include <cstdio>
#include <string>
#include <vector>

#include "facedetect/face_model_files.h"
#include "textentry/input_table_files.h"

namespace {

constexpr size_t kProblemsShown = 10;

const orvane::DataFileCheck* FindCheck(const std::string& name) {
  for (const auto* checks : {&orvane::InputTableFileChecks(), &orvane::FaceModelFileChecks()})
    for (const orvane::DataFileCheck& check : *checks)
      if (name == check.name) return &check;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: check_data NAME FILE\n", stderr);
    return 2;
  }
  const orvane::DataFileCheck* check = FindCheck(argv[1]);
  if (check == nullptr) {
    std::fprintf(stderr, "check_data: %s is none of the device's data files\n", argv[1]);
    return 2;
  }
  orvane::DataFileProblems problems(kProblemsShown);
  if (check->check(argv[2], problems)) return 0;
  for (const std::string& problem : problems.messages()) std::fprintf(stderr, "%s\n", problem.c_str());
  return 1;
}
