#include "widgetkit/user_prompts.h"

#include <QFileSystemModel>

#include <gtest/gtest.h>

#include "tests/support/scripted_prompts.h"

namespace orvane {
namespace {

TEST(QtUserPrompts, FilterEntriesKeepTheirLabelsAndMatchEitherCase) {
  const QStringList names = QtUserPrompts::NameFilters(
      {{QStringLiteral("Images (*.JPG;*.BMP)"), QStringLiteral("*.jpg;*.BMP")},
       {QStringLiteral("All fils (*.*)"), QStringLiteral("*.*")}});
  EXPECT_EQ(names, (QStringList{QStringLiteral("Images (*.JPG;*.BMP) (*.jpg *.JPG *.BMP *.bmp)"),
                                QStringLiteral("All fils (*.*) (*.*)")}));
  // Qt's own dialog lists files by the patterns and shows the label.
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(names);
  dialog.selectNameFilter(names[0]);
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->nameFilters(), (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.JPG"),
                                               QStringLiteral("*.BMP"), QStringLiteral("*.bmp")}));
}

TEST(UserPrompts, InstalledPromptsAnswerAndGiveBackThePreviousOnes) {
  UserPrompts* outer = &Prompts();
  {
    testing::ScriptedPrompts first;
    EXPECT_EQ(&Prompts(), &first);
    {
      testing::ScriptedPrompts second;
      Prompts().Message(nullptr, QStringLiteral("hello"));
      EXPECT_EQ(second.messages, std::vector<QString>{QStringLiteral("hello")});
    }
    EXPECT_EQ(&Prompts(), &first);
    QString path;
    EXPECT_FALSE(Prompts().OpenFile(nullptr, {}, &path));  // nothing queued: cancelled
  }
  EXPECT_EQ(&Prompts(), outer);
}

}  // namespace
}  // namespace orvane
