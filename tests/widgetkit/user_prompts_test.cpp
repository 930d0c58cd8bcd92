#include "widgetkit/user_prompts.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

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

// The settings file follows the one rule of the user's folders (platform/user_folders.h), a
// relative XDG_CONFIG_HOME ignored, and holds what is remembered there.
TEST(UserSettings, KeptInTheUsersSettingsFolder) {
  QTemporaryDir home, files;
  const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  for (const QByteArray& config : {QByteArray("relative/config"), QByteArray()}) {
    SCOPED_TRACE(config.toStdString());
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(UserSettings()->fileName(), home.filePath(QStringLiteral(".config/orvane/trovik.conf")));
  }
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("xdg")).toLocal8Bit());
  RememberFolderOf(files.filePath(QStringLiteral("photo.jpg")));
  EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("xdg/orvane/trovik.conf"))));
  EXPECT_EQ(LastUsedFolder(), files.path());
  qputenv("HOME", savedHome);
  qputenv("XDG_CONFIG_HOME", savedConfig);
}

// Qt's dialogs as the person meets them: each is opened, looked at and closed by the test.
class QtDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Settings go to a folder of the test's own; Qt reads the variable once.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  }
  // Runs `look` on the modal dialog `ask` opens, then closes that dialog.
  template <typename Ask, typename Look>
  static void WhenOpen(Ask ask, Look look) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      look(dialog);
      dialog->close();
    });
    ask();
  }
};

TEST_F(QtDialogs, MessagesBelongToTheParentsWindowAndCarryItsTitle) {
  QWidget top;
  top.setWindowTitle(QStringLiteral("Orvane Keys"));
  auto* pane = new QWidget(&top);
  QtUserPrompts prompts;
  for (bool question : {false, true}) {
    WhenOpen([&] {
               if (question) prompts.Ask(pane, QStringLiteral("Sure?"));
               else prompts.Message(pane, QStringLiteral("Failed"));
             },
             [&](QDialog* box) {
               EXPECT_EQ(box->parentWidget(), pane);
               EXPECT_EQ(box->windowTitle(), QStringLiteral("Orvane Keys"));
             });
  }
}

TEST_F(QtDialogs, FileDialogsStartInTheFolderLastUsed) {
  QTemporaryDir before, photos;
  const QString photo = photos.filePath(QStringLiteral("face.bmp"));
  QFile(photo).open(QIODevice::WriteOnly);
  RememberFolderOf(before.filePath(QStringLiteral("old.bmp")));
  QtUserPrompts prompts;
  QString path;
  WhenOpen([&] { EXPECT_TRUE(prompts.OpenFile(nullptr, {}, &path)); },
           [&](QDialog* dialog) {
             auto* files = static_cast<QFileDialog*>(dialog);
             EXPECT_EQ(files->directory().absolutePath(), before.path());
             files->selectFile(photo);
             dialog->accept();  // as the Open button does
           });
  EXPECT_EQ(path, photo);
  int filter = 0;
  WhenOpen([&] { prompts.SaveFile(nullptr, {}, &path, &filter); },
           [&](QDialog* dialog) {
             EXPECT_EQ(static_cast<QFileDialog*>(dialog)->directory().absolutePath(), photos.path());
           });
  // A folder since removed is forgotten.
  photos.remove();
  EXPECT_EQ(LastUsedFolder(), QString());
}

}  // namespace
}  // namespace orvane
