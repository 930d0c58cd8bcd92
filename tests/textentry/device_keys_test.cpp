#include "textentry/device_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct RefusalCase {
  std::string key;
  std::string refusal;  // empty: the device has the key
};

// Whoever takes keys from outside says the same about a key the device lacks, and the message
// stays one readable line whatever the key holds.
TEST(KeyRefusal, NamesTheKeyReadablyAndTakesEveryKeyTheDeviceHas) {
  const RefusalCase cases[] = {
      {"A", ""}, {"0", ""}, {"#", ""}, {"=", ""}, {"$F", ""}, {"$V", ""},
      {"j", "unknown key 'j'"},
      {"", "unknown key ''"},
      {"AB", "unknown key 'AB'"},
      {"$X", "unknown key '$X'"},
      {"A\nB", "unknown key 'A\\x0aB'"},
      {"\x1b[2J", "unknown key '\\x1b[2J'"},
      {"中", "unknown key '中'"},
      {std::string(200, 'Z'), "unknown key '" + std::string(80, 'Z') + "'... (200 bytes)"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(KeyRefusal(c.key), c.refusal);
    EXPECT_EQ(IsDeviceKey(c.key), c.refusal.empty());
  }
}

TEST(PaneKeys, EachPaneHasItsKeyAndNoOtherKeyOpensOne) {
  for (Pane pane : {Pane::kFace, Pane::kVoice}) {
    EXPECT_TRUE(IsDeviceKey(PaneKey(pane)));
    EXPECT_EQ(PaneOfKey(PaneKey(pane)), pane);
  }
  EXPECT_EQ(PaneKey(Pane::kFace), "$F");
  EXPECT_EQ(PaneKey(Pane::kVoice), "$V");
  for (const char* key : {"F", "$", "$X", "$FV", "A"}) EXPECT_EQ(PaneOfKey(key), std::nullopt) << key;
}

}  // namespace
}  // namespace orvane
