#include "host/keyboard_map.h"

#include <gtest/gtest.h>

#include "textentry/device_keys.h"

namespace orvane {
namespace {

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  QStringList deviceKeys;
};

TEST(KeyboardMap, DeskKeysPressTheDeviceKeysTheirHintsName) {
  const KeyCase cases[] = {
      {Qt::Key_H, Qt::NoModifier, {"H"}},
      {Qt::Key_H, Qt::ShiftModifier, {"H"}},
      {Qt::Key_0, Qt::NoModifier, {"0"}},
      {Qt::Key_7, Qt::KeypadModifier, {"7"}},
      {Qt::Key_Backspace, Qt::NoModifier, {"%"}},
      {Qt::Key_Space, Qt::NoModifier, {"^"}},
      {Qt::Key_Return, Qt::NoModifier, {"#", "%"}},
      {Qt::Key_Enter, Qt::KeypadModifier, {"#", "%"}},
      {Qt::Key_Up, Qt::NoModifier, {"L"}},
      {Qt::Key_Down, Qt::NoModifier, {"^"}},
      {Qt::Key_Left, Qt::NoModifier, {"M"}},
      {Qt::Key_Right, Qt::NoModifier, {"@"}},
      {Qt::Key_PageUp, Qt::NoModifier, {"Q"}},
      {Qt::Key_PageDown, Qt::NoModifier, {"A"}},
      // Left to the window, or to nobody: the closing key is only the page's.
      {Qt::Key_Escape, Qt::NoModifier, {}},
      {Qt::Key_F10, Qt::NoModifier, {}},
      {Qt::Key_Space, Qt::AltModifier, {}},
      {Qt::Key_C, Qt::ControlModifier, {}},
      {Qt::Key_Equal, Qt::NoModifier, {}},
      {Qt::Key_Comma, Qt::NoModifier, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt());
    const QStringList keys = DeviceKeysFor(c.key, c.modifiers);
    EXPECT_EQ(keys, c.deviceKeys);
    for (const QString& key : keys) EXPECT_TRUE(IsDeviceKey(key.toStdString())) << key.toStdString();
  }
  for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
    EXPECT_EQ(DeviceKeysFor(key, {}), QStringList{QString(QChar(key))});
}

TEST(KeyboardMap, TextForPeopleNamesEveryKeyOnce) {
  const QString text = KeyboardMapText();
  for (const char* line :
       {"Enter: # % (new line)", "Up: L (up)", "Space: ^ (space)", "Backspace: % (backspace)"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Enter")), 1);
}

}  // namespace
}  // namespace orvane
