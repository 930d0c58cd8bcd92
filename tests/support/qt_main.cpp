// Widget tests need an application object; they run on the offscreen platform.
#include <QApplication>

#include <gtest/gtest.h>

#include "widgetkit/user_prompts.h"

namespace {

// Nobody at the desk: every file dialog is cancelled, every message acknowledged. Tests that
// answer the panes' questions install their own prompts.
class NobodyAnswers : public orvane::UserPrompts {
 public:
  bool OpenFile(QWidget*, const std::vector<orvane::FileFilter>&, QString*) override { return false; }
  bool SaveFile(QWidget*, const std::vector<orvane::FileFilter>&, QString*, int*) override { return false; }
  void Message(QWidget*, const QString&) override {}
  bool Ask(QWidget*, const QString&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  NobodyAnswers nobody;
  orvane::SetPrompts(&nobody);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
