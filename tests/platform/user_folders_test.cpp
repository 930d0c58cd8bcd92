/*
 * Checks, over a table of environments, which data and config folders are chosen. An absolute XDG
 * value is used with "/orvane" added, otherwise the default below the home folder, and the result
 * is empty when home is not absolute either. The environment is passed in as a value, so the tests
 * set no variables of the process.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct FolderCase {
  const char* name;
  UserFolderEnvironment env;
  const char* data;
  const char* config;
};

class UserFolders : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolders, FollowTheBaseDirectoryRules) {
  EXPECT_EQ(UserDataFolder(GetParam().env), GetParam().data);
  EXPECT_EQ(UserConfigFolder(GetParam().env), GetParam().config);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserFolders,
    ::testing::Values(FolderCase{"XdgBoth", {"/d", "/c", "/home/u"}, "/d/orvane", "/c/orvane"},
                      FolderCase{"HomeOnly", {"", "", "/home/u"}, "/home/u/.local/share/orvane",
                                 "/home/u/.config/orvane"},
                      FolderCase{"RelativeXdgIgnored", {"d", "c", "/home/u"}, "/home/u/.local/share/orvane",
                                 "/home/u/.config/orvane"},
                      FolderCase{"RelativeHomeGivesNothing", {"", "", "home"}, "", ""},
                      FolderCase{"Nothing", {"", "", ""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
