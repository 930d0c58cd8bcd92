#include "host/keyboard_map.h"

#include <gtest/gtest.h>

#include "codepage/gbk.h"
#include "textentry/device_keys.h"
#include "textentry/edit_buffer.h"
#include "textentry/key_router.h"

namespace orvane {
namespace {

using Menu = DeviceInputState::Menu;

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  QStringList deviceKeys;
};

// Keys that mean the same in every state.
TEST(KeyboardMap, DeskKeysPressTheDeviceKeysTheirHintsName) {
  const KeyCase cases[] = {
      {Qt::Key_H, Qt::NoModifier, {"H"}},
      {Qt::Key_H, Qt::ShiftModifier, {"H"}},
      {Qt::Key_0, Qt::NoModifier, {"0"}},
      {Qt::Key_7, Qt::KeypadModifier, {"7"}},
      {Qt::Key_Backspace, Qt::NoModifier, {"%"}},
      {Qt::Key_Space, Qt::NoModifier, {"^"}},
      // Left to the window, or to nobody: the closing key is only the page's.
      {Qt::Key_Escape, Qt::NoModifier, {}},
      {Qt::Key_F10, Qt::NoModifier, {}},
      {Qt::Key_Space, Qt::AltModifier, {}},
      {Qt::Key_C, Qt::ControlModifier, {}},
      {Qt::Key_Return, Qt::ControlModifier, {}},
      {Qt::Key_Equal, Qt::NoModifier, {}},
      {Qt::Key_Comma, Qt::NoModifier, {}},
  };
  DeviceInputState composing;
  composing.pinyin = true;
  composing.composition = QStringLiteral("ni");
  composing.menu = Menu::kCandidates;
  for (const DeviceInputState& state : {DeviceInputState{}, composing}) {
    for (const KeyCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt());
      const QStringList keys = DeviceKeysFor(c.key, c.modifiers, state);
      EXPECT_EQ(keys, c.deviceKeys);
      EXPECT_EQ(IsDeviceKeyboardKey(c.key, c.modifiers), !c.deviceKeys.isEmpty());
      for (const QString& key : keys) EXPECT_TRUE(IsDeviceKey(key.toStdString())) << key.toStdString();
    }
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
      EXPECT_EQ(DeviceKeysFor(key, {}, state), QStringList{QString(QChar(key))});
  }
}

struct StateCase {
  const char* name;
  DeviceInputState state;
  QStringList enter;
  QStringList arrows;  // Up, Down, Left, Right, Page Up, Page Down, each one key or nothing
};

DeviceInputState State(bool pinyin, const char* composition, Menu menu, bool prefix = false) {
  DeviceInputState state;
  state.pinyin = pinyin;
  state.composition = QString::fromLatin1(composition);
  state.menu = menu;
  state.prefixPending = prefix;
  return state;
}

DeviceInputState Aside(bool pane, bool detecting) {
  DeviceInputState state;
  state.paneShown = pane;
  state.detectionRunning = detecting;
  return state;
}

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class KeyboardMapStates : public testing::TestWithParam<StateCase> {};

// Enter never deletes: it ends the line (closing what is open first) or does nothing; the arrows
// move only where the device moves.
TEST_P(KeyboardMapStates, EnterAndTheArrowsPressWhatTheStateNeeds) {
  const StateCase& c = GetParam();
  EXPECT_EQ(DeviceKeysFor(Qt::Key_Return, {}, c.state), c.enter);
  EXPECT_EQ(DeviceKeysFor(Qt::Key_Enter, Qt::KeypadModifier, c.state), c.enter);
  QStringList arrows;
  for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown}) {
    const QStringList keys = DeviceKeysFor(key, {}, c.state);
    EXPECT_LE(keys.size(), 1);
    arrows << (keys.isEmpty() ? QStringLiteral("-") : keys.first());
    EXPECT_TRUE(IsDeviceKeyboardKey(key, {}));
  }
  EXPECT_EQ(arrows, c.arrows);
}

const QStringList kNoArrows = {"-", "-", "-", "-", "-", "-"};
const QStringList kListArrows = {"^", "@", "^", "@", "^", "@"};

INSTANTIATE_TEST_SUITE_P(
    States, KeyboardMapStates,
    testing::Values(StateCase{"English", State(false, "", Menu::kNone), {"#", "%"}, kNoArrows},
                    StateCase{"PinyinIdle", State(true, "", Menu::kNone), {"#", "%"}, kNoArrows},
                    StateCase{"PrefixPending", State(false, "", Menu::kNone, true), {"%"}, kNoArrows},
                    StateCase{"Composing", State(true, "ni", Menu::kCandidates), {}, kListArrows},
                    StateCase{"CandidateList", State(true, "", Menu::kCandidates), {"#", "#", "%"}, kListArrows},
                    StateCase{"CursorMenu", State(false, "", Menu::kCursor), {"#", "#", "%"},
                              {"L", "^", "M", "@", "Q", "A"}},
                    StateCase{"MainMenu", State(false, "", Menu::kMain), {"#", "#", "%"}, kNoArrows},
                    StateCase{"PaneShown", Aside(true, false), {}, kNoArrows},
                    StateCase{"Detecting", Aside(false, true), {}, kNoArrows}),
    [](const auto& info) { return std::string(info.param.name); });

// The device itself, pressed with what the keyboard sends: Enter in each state leaves every
// character typed so far where it was (today's "world" became "wold" when # cancelled and %
// deleted) and, wherever it sends anything, ends the line at the caret.
class NoPanes : public DeviceServices {
 public:
  bool IsDetectionRunning() override { return false; }
  bool OpenPane(Pane, const std::optional<std::string>&) override { return false; }
  void ShowScreen() override {}
  void RequestClose() override {}
};

// What the control's interface answers for the router's state (varnock/control_object.cpp words
// it; here it is read straight from the router).
DeviceInputState Of(const KeyRouterState& s) {
  DeviceInputState state;
  state.pinyin = s.m_nInputMode == InputMode::kPinyin;
  state.composition = QString::fromLatin1(s.m_szComposition);
  state.menu = !s.m_bMenuOpen                           ? Menu::kNone
               : s.m_nMenuKind == MenuKind::kCursor     ? Menu::kCursor
               : s.m_nMenuKind == MenuKind::kMain       ? Menu::kMain
                                                        : Menu::kCandidates;
  state.prefixPending = s.m_bShift;
  state.paneShown = s.m_bPaneShown;
  return state;
}

TEST(KeyboardMap, EnterInEachStateKeepsWhatWasTypedAndEndsTheLine) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;  // typed before Enter
    const char* screen;             // after Enter (UTF-8)
  };
  const Case cases[] = {
      {"English", {"W", "O", "R", "L", "D"}, "world\r\n"},
      {"PrefixPending", {"W", "O", "#"}, "wo\r\n"},
      {"Composing", {"W", "O", "@", "N", "I"}, "wo"},
      {"AfterAChoice", {"W", "O", "@", "N", "I", "1"}, "wo你\r\n"},
      {"PunctuationList", {"W", "O", "#", "3"}, "wo\r\n"},
      {"CursorMenu", {"W", "O", "#", "#", "M"}, "w\r\no"},
      {"MainMenu", {"W", "O", "#", "@"}, "wo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditBuffer screen, status;
    NoPanes device;
    KeyRouter router(screen, status, device);
    for (const char* key : c.keys) router.SendKey(key);
    for (const QString& key : DeviceKeysFor(Qt::Key_Return, {}, Of(router.state()))) router.SendKey(key.toStdString());
    EXPECT_EQ(gbk::ToUtf8(screen.text()), c.screen);
    // Whatever was open is closed, except a composition, which waits for its choice.
    EXPECT_EQ(router.state().m_bMenuOpen != 0, router.state().m_nCompositionLen != 0);
    EXPECT_FALSE(router.state().m_bShift);
  }
}

TEST(KeyboardMap, TextForPeopleNamesEveryKeyOnce) {
  const QString text = KeyboardMapText();
  for (const char* line : {"Enter: # % (new line", "Space: ^ (space)", "Backspace: % (backspace)",
                           "In the cursor menu: Up L, Down ^, Left M, Right @, Page Up Q, Page Down A",
                           "In a list: Up ^, Down @"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Enter")), 1);
}

}  // namespace
}  // namespace orvane
