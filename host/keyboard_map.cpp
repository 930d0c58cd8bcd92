#include "host/keyboard_map.h"

namespace orvane {
namespace {

struct NamedKey {
  int key;
  const char* name;
  const char* deviceKeys;  // space-separated
  const char* meaning;
};

// The hints under the page's keys: ⌫ 退格, ␣ 空格 下, L 上, M 左, @ 右, Q 上页, A 下页. Enter is
// the device's new line: the prefix key, then backspace.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Backspace, "Backspace", "%", "backspace"},
    {Qt::Key_Space, "Space", "^", "space"},
    {Qt::Key_Return, "Enter", "# %", "new line"},
    {Qt::Key_Enter, nullptr, "# %", nullptr},
    {Qt::Key_Up, "Up", "L", "up"},
    {Qt::Key_Down, "Down", "^", "down"},
    {Qt::Key_Left, "Left", "M", "left"},
    {Qt::Key_Right, "Right", "@", "right"},
    {Qt::Key_PageUp, "Page Up", "Q", "previous page"},
    {Qt::Key_PageDown, "Page Down", "A", "next page"},
};

}  // namespace

QStringList DeviceKeysFor(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return {};
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return {QString(QChar(key))};
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return QString::fromLatin1(named.deviceKeys).split(u' ');
  return {};
}

QString KeyboardMapText() {
  QStringList lines = {QStringLiteral("A ... Z, 0 ... 9: the same keys")};
  for (const NamedKey& named : kNamedKeys)
    if (named.name)
      lines << QStringLiteral("%1: %2 (%3)")
                   .arg(QString::fromLatin1(named.name), QString::fromLatin1(named.deviceKeys),
                        QString::fromLatin1(named.meaning));
  return lines.join(u'\n');
}

}  // namespace orvane
