/*
 * Checks the search for main.htm against real folders. FindDevicePage takes the current folder,
 * the program's folder and a data folder, stops at the first page it finds and lists the paths it
 * tried; PageNotFoundMessage turns that list into text. Each case builds its own Tree, removed
 * when it goes out of scope, so a page made for one case cannot be found by the next.
 */
#include "host/page_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A folder tree in a temporary folder: run/ is the current folder, tree/bin a
// build tree's program folder, prefix/bin an installed program's folder.
class Tree {
 public:
  Tree() {
    for (const char* folder : {"run", "tree/bin", "prefix/bin"}) QDir().mkpath(Path(folder));
  }

  // Cleaned of ".." and doubled slashes, because the tests compare paths as plain strings.
  QString Path(const char* relative) const { return QDir::cleanPath(m_root.path() + QLatin1Char('/') + QLatin1String(relative)); }

  // A main.htm in `folder`.
  bool AddPage(const char* folder) const {
    QFile page(Path(folder) + QStringLiteral("/main.htm"));
    // The folder comes first, since opening a file does not create its parents; opening for
    // writing then leaves an empty main.htm, which is enough for the search.
    return QDir().mkpath(Path(folder)) && page.open(QIODevice::WriteOnly);
  }

 private:
  QTemporaryDir m_root;
};

TEST(PageLocation, CurrentFolderFirstThenBuildTreeThenInstallation) {
  struct Case {
    const char* name;
    std::vector<const char*> pageFolders;
    const char* program;  // the program's folder
    const char* found;    // nullptr when none is found
    // Counts the path that matched as well: a page in the build tree is found second and gives 2,
    // while the installation's page and a failed search both give 3.
    int tried;
  };
  const Case cases[] = {
      {"current folder wins", {"run/htmls", "tree/htmls"}, "tree/bin", "run/htmls/main.htm", 1},
      {"build tree", {"tree/htmls", "tree/share/orvane/htmls"}, "tree/bin", "tree/htmls/main.htm", 2},
      {"installation", {"prefix/share/orvane/htmls"}, "prefix/bin", "prefix/share/orvane/htmls/main.htm", 3},
      {"none", {"run/html", "prefix/share/htmls", "prefix/bin/htmls"}, "prefix/bin", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    for (const char* folder : c.pageFolders) ASSERT_TRUE(tree.AddPage(folder));
    // A relative data folder is taken from the program's folder: prefix/bin with ../share leads to
    // prefix/share/orvane/htmls/main.htm.
    const PageSearch search = FindDevicePage(tree.Path("run"), tree.Path(c.program), QStringLiteral("../share"));
    EXPECT_EQ(search.page, c.found ? tree.Path(c.found) : QString());
    // Must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(search.tried.size(), c.tried);
    EXPECT_EQ(search.tried.first(), tree.Path("run/htmls/main.htm"));
  }
}

TEST(PageLocation, MessageNamesEveryPathTried) {
  Tree tree;
  // An absolute data folder is used as it stands, so the third path lies under data and not under
  // prefix.
  const PageSearch search = FindDevicePage(tree.Path("run"), tree.Path("prefix/bin"), tree.Path("data"));
  ASSERT_TRUE(search.page.isEmpty());
  const QStringList expected = {tree.Path("run/htmls/main.htm"), tree.Path("prefix/htmls/main.htm"),
                                tree.Path("data/orvane/htmls/main.htm")};
  EXPECT_EQ(search.tried, expected);
  const QString message = PageNotFoundMessage(search.tried);
  for (const QString& path : expected) EXPECT_TRUE(message.contains(path)) << message.toStdString();
}

TEST(PageLocation, AFolderNamedLikeThePageIsNotThePage) {
  Tree tree;
  // Puts a folder at the very first path tried; a test for mere existence would stop there instead
  // of going on to the build tree.
  ASSERT_TRUE(QDir().mkpath(tree.Path("run/htmls/main.htm")));
  ASSERT_TRUE(tree.AddPage("tree/htmls"));
  EXPECT_EQ(FindDevicePage(tree.Path("run"), tree.Path("tree/bin"), QStringLiteral("../share")).page,
            tree.Path("tree/htmls/main.htm"));
}

}  // namespace
}  // namespace orvane
