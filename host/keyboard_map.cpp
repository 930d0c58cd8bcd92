#include "host/keyboard_map.h"

#include "host/trovik_text.h"

namespace orvane {
namespace {

using Menu = DeviceInputState::Menu;

// The device's new line: the prefix key, then backspace.
const QStringList kNewLine = {QStringLiteral("#"), QStringLiteral("%")};
// The prefix key closes whatever menu or list is open (cancelled, nothing typed).
const QString kCloseMenu = QStringLiteral("#");
// A pending prefix wants only the second half of the new line.
const QString kNewLineAfterPrefix = QStringLiteral("%");

struct PlainKey {
  int key;
  const char* name;
  const char* deviceKey;
  const char* meaning;
};

// The hints under the page's keys: ⌫ 退格, ␣ 空格.
constexpr PlainKey kPlainKeys[] = {
    {Qt::Key_Backspace, QT_TRANSLATE_NOOP("trovik", "Backspace"), "%", QT_TRANSLATE_NOOP("trovik", "backspace")},
    {Qt::Key_Space, QT_TRANSLATE_NOOP("trovik", "Space"), "^", QT_TRANSLATE_NOOP("trovik", "space")},
};

// The keys that move: in the cursor menu the hints' L 上, ^ 下, M 左, @ 右, Q 上页, A 下页; in a list
// ^ and @ page back and on.
struct MovingKey {
  int key;
  const char* name;
  const char* inCursorMenu;
  const char* inList;
};

constexpr MovingKey kMovingKeys[] = {
    {Qt::Key_Up, QT_TRANSLATE_NOOP("trovik", "Up"), "L", "^"},
    {Qt::Key_Down, QT_TRANSLATE_NOOP("trovik", "Down"), "^", "@"},
    {Qt::Key_Left, QT_TRANSLATE_NOOP("trovik", "Left"), "M", "^"},
    {Qt::Key_Right, QT_TRANSLATE_NOOP("trovik", "Right"), "@", "@"},
    {Qt::Key_PageUp, QT_TRANSLATE_NOOP("trovik", "Page Up"), "Q", "^"},
    {Qt::Key_PageDown, QT_TRANSLATE_NOOP("trovik", "Page Down"), "A", "@"},
};

// A pane on view takes any key only to close itself, and keys wait for nobody during a detection:
// the state-dependent keys press nothing then.
bool DeviceIsAside(const DeviceInputState& state) { return state.paneShown || state.detectionRunning; }

QStringList EnterKeys(const DeviceInputState& state) {
  // Letters being composed stay for the digits to choose from: Enter throws nothing away.
  if (DeviceIsAside(state) || !state.composition.isEmpty()) return {};
  if (state.prefixPending) return {kNewLineAfterPrefix};
  if (state.menu != Menu::kNone) return QStringList{kCloseMenu} + kNewLine;
  return kNewLine;
}

QStringList MovingKeys(const MovingKey& moving, const DeviceInputState& state) {
  if (DeviceIsAside(state)) return {};
  switch (state.menu) {
    case Menu::kCursor: return {QString::fromLatin1(moving.inCursorMenu)};
    case Menu::kCandidates: return {QString::fromLatin1(moving.inList)};
    default: return {};
  }
}

}  // namespace

bool IsDeviceKeyboardKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return true;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  for (const PlainKey& plain : kPlainKeys)
    if (plain.key == key) return true;
  for (const MovingKey& moving : kMovingKeys)
    if (moving.key == key) return true;
  return false;
}

QStringList DeviceKeysFor(int key, Qt::KeyboardModifiers modifiers, const DeviceInputState& state) {
  if (!IsDeviceKeyboardKey(key, modifiers)) return {};
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return {QString(QChar(key))};
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return EnterKeys(state);
  for (const PlainKey& plain : kPlainKeys)
    if (plain.key == key) return {QString::fromLatin1(plain.deviceKey)};
  for (const MovingKey& moving : kMovingKeys)
    if (moving.key == key) return MovingKeys(moving, state);
  return {};
}

QString KeyboardMapText() {
  QStringList lines = {TrovikText::tr("A ... Z, 0 ... 9: the same keys")};
  for (const PlainKey& plain : kPlainKeys)
    lines << TrovikText::tr("%1: %2 (%3)").arg(TrovikText::tr(plain.name), QString::fromLatin1(plain.deviceKey), TrovikText::tr(plain.meaning));
  lines << TrovikText::tr("Enter: # % (new line; an open menu or list is closed first with #; nothing while pinyin is composed)");
  QStringList cursor, list;
  for (const MovingKey& moving : kMovingKeys) {
    cursor << QStringLiteral("%1 %2").arg(TrovikText::tr(moving.name), QString::fromLatin1(moving.inCursorMenu));
    list << QStringLiteral("%1 %2").arg(TrovikText::tr(moving.name), QString::fromLatin1(moving.inList));
  }
  const QString separator = TrovikText::tr(", ");
  lines << TrovikText::tr("In the cursor menu: %1").arg(cursor.join(separator));
  lines << TrovikText::tr("In a list: %1; elsewhere nothing").arg(list.join(separator));
  return lines.join(u'\n');
}

}  // namespace orvane
