// Prompts answered by the test in the user's place: queued file choices (none left: the user
// cancels), recorded messages and questions.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "widgetkit/user_prompts.h"

namespace orvane {

// Lets whole filter lists such as lastFilters be compared with ==; it sits in FileFilter's
// namespace so that the vector comparison finds it.
inline bool operator==(const FileFilter& a, const FileFilter& b) {
  return a.label == b.label && a.patterns == b.patterns;
}

namespace testing {

// Installs itself as the current prompts while it lives and then puts the previous ones back, so
// nested objects must be destroyed in reverse order, and the previous prompts must outlive this
// one.
class ScriptedPrompts : public UserPrompts {
 public:
  struct Choice {
    QString path;
    int filterIndex = 0;
  };
  std::deque<Choice> choices;
  bool answer = true;
  std::vector<QString> messages;
  std::vector<QString> questions;
  std::vector<FileFilter> lastFilters;
  int dialogs = 0;
  // Runs as each file dialog opens.
  std::function<void()> onDialog;

  ScriptedPrompts() : previous_(detail::CurrentPrompts()) { SetPrompts(this); }
  ~ScriptedPrompts() override { SetPrompts(previous_); }

  void Choose(const QString& path, int filterIndex = 0) { choices.push_back({path, filterIndex}); }

  bool OpenFile(QWidget*, const std::vector<FileFilter>& filters, QString* path) override {
    // Next() always takes an index to fill, but an open dialog has none to report.
    int ignored;
    return Next(filters, path, &ignored);
  }
  bool SaveFile(QWidget*, const std::vector<FileFilter>& filters, QString* path, int* filterIndex) override {
    return Next(filters, path, filterIndex);
  }
  void Message(QWidget*, const QString& text) override { messages.push_back(text); }
  bool Ask(QWidget*, const QString& text) override {
    questions.push_back(text);
    return answer;
  }

 private:
  UserPrompts* previous_;

  // The callback runs before the queue is checked, so a Choose() made inside onDialog answers this
  // same dialog. A cancel is still counted and its filters recorded, but leaves the caller's
  // outputs untouched.
  bool Next(const std::vector<FileFilter>& filters, QString* path, int* filterIndex) {
    ++dialogs;
    if (onDialog) onDialog();
    lastFilters = filters;
    if (choices.empty()) return false;
    *path = choices.front().path;
    *filterIndex = choices.front().filterIndex;
    choices.pop_front();
    return true;
  }
};

}  // namespace testing
}  // namespace orvane
