// The control's interface as a foreign host meets it: libVarnock.so loaded by path, the control
// made through DllGetClassObject, and nothing called but the interfaces of registration/com.h.
// Its members answer with values, its events reach a registered sink, a file is opened as the
// pane's dialog would give it, and a call arriving while a dialog of the device is open is refused.
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "registration/identity.h"
#include "registration/type_library.h"
#include "tests/panes/test_images.h"
#include "tests/support/desk_person.h"
#include "tests/varnock/varnock_library.h"
#include "tests/voice/wave_fixtures.h"

namespace orvane {
namespace {

using namespace registration;

const char16_t* U16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// A value given back, copied while the control's text lasts.
class TextSink : public com::IValueSink {
 public:
  void Put(const char16_t* text, int32_t length) override {
    value = QString::fromUtf16(text, length);
    ++puts;
  }
  QString value;
  int puts = 0;
};

// The host's side of the events: every event heard, in order.
class EventLog : public com::IDispatchString {
 public:
  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (iid != com::IID_IUnknown && iid != com::IID_IDispatch) return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }  // lives on the test's stack
  HRESULT Invoke(int32_t dispId, const char16_t* argument) override {
    heard.emplace_back(dispId, argument ? QString::fromUtf16(argument) : QString());
    return S_OK;
  }

  int Count(int eventId) const {
    int n = 0;
    for (const auto& event : heard) n += event.first == eventId;
    return n;
  }

  std::atomic<uint32_t> refs{1};
  std::vector<std::pair<int, QString>> heard;
};

class ControlInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    const testing::VarnockEntries& library = testing::VarnockLibrary();
    ASSERT_NE(library.getClassObject, nullptr) << ::dlerror();
    com::IClassFactory* factory = nullptr;
    ASSERT_EQ(library.getClassObject(&CLSID_OrvaneCtrl, &com::IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IDispatch, reinterpret_cast<void**>(&m_dispatch)), S_OK);
    factory->Release();
    ASSERT_EQ(m_dispatch->QueryInterface(com::IID_IDispatchValue, reinterpret_cast<void**>(&m_value)), S_OK);
    ASSERT_EQ(m_dispatch->QueryInterface(com::IID_IEventSource, reinterpret_cast<void**>(&m_events)), S_OK);
    com::IViewObject* view = nullptr;
    ASSERT_EQ(m_dispatch->QueryInterface(com::IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
    m_widget = static_cast<QWidget*>(view->Widget());
    view->Release();
    m_widget->resize(422, 162);
    m_widget->show();
  }

  void TearDown() override {
    // A detection still running holds the device's pane until it ends.
    EXPECT_TRUE(WaitForDetection());
    for (com::IUnknown* held : {static_cast<com::IUnknown*>(m_events), static_cast<com::IUnknown*>(m_value),
                                static_cast<com::IUnknown*>(m_dispatch)})
      if (held) held->Release();
    EXPECT_EQ(testing::VarnockLibrary().canUnloadNow(), S_OK);
  }

  HRESULT Key(const char* key) { return m_dispatch->Invoke(kDispIdSendKey, U16(QString::fromLatin1(key))); }
  void Keys(const std::vector<const char*>& keys) {
    for (const char* key : keys) ASSERT_EQ(Key(key), S_OK) << key;
  }
  QString Text(int dispId) {
    TextSink sink;
    EXPECT_EQ(m_value->Call(dispId, nullptr, &sink), S_OK);
    EXPECT_EQ(sink.puts, 1);
    return sink.value;
  }
  bool Yes(int dispId) {
    const HRESULT hr = m_value->Call(dispId, nullptr, nullptr);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << hr;
    return hr == S_OK;
  }
  HRESULT Open(int dispId, const QString& path, TextSink* why = nullptr) {
    return m_value->Call(dispId, U16(path), why);
  }
  bool WaitForDetection() {
    return QTest::qWaitFor([&] { return !Yes(kDispIdDetectionRunning); }, 30000);
  }

  com::IDispatchString* m_dispatch = nullptr;
  com::IDispatchValue* m_value = nullptr;
  com::IEventSource* m_events = nullptr;
  QWidget* m_widget = nullptr;
  testing::PersonAtTheDesk m_person;
  QTemporaryDir m_files;
};

struct StateCase {
  const char* name;
  std::vector<const char*> keys;
  const char* mode;
  const char* composition;
  const char* menu;
  bool prefix;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ControlInputState : public ControlInterface, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ControlInputState, MembersAnswerWhatAKeyboardNeeds) {
  const StateCase& c = GetParam();
  Keys(c.keys);
  EXPECT_EQ(Text(kDispIdInputMode), QString::fromLatin1(c.mode));
  EXPECT_EQ(Text(kDispIdComposition), QString::fromLatin1(c.composition));
  EXPECT_EQ(Text(kDispIdMenuOpen), QString::fromLatin1(c.menu));
  EXPECT_EQ(Yes(kDispIdPrefixPending), c.prefix);
  EXPECT_FALSE(Yes(kDispIdPaneShown));
  EXPECT_FALSE(Yes(kDispIdDetectionRunning));
}

INSTANTIATE_TEST_SUITE_P(
    States, ControlInputState,
    ::testing::Values(StateCase{"English", {}, kInputModeEnglish, "", kMenuNone, false},
                      StateCase{"PrefixPending", {"#"}, kInputModeEnglish, "", kMenuNone, true},
                      StateCase{"CursorMenu", {"#", "#"}, kInputModeEnglish, "", kMenuCursor, false},
                      StateCase{"MainMenu", {"#", "@"}, kInputModeEnglish, "", kMenuMain, false},
                      StateCase{"PinyinIdle", {"@"}, kInputModePinyin, "", kMenuNone, false},
                      StateCase{"Composing", {"@", "N", "I"}, kInputModePinyin, "ni", kMenuCandidates, false},
                      // After a chosen character the list of what may follow it is open.
                      StateCase{"AfterAChoice", {"@", "N", "I", "1"}, kInputModePinyin, "", kMenuCandidates, false},
                      StateCase{"PunctuationList", {"@", "#", "3"}, kInputModePinyin, "", kMenuCandidates, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlInterface, TextsLeaveAsUtf16WithTheDevicesLineBreaks) {
  Keys({"H", "I", "#", "%", "@", "Z", "H", "O", "N", "G", "1"});
  EXPECT_EQ(Text(kDispIdScreenText), QStringLiteral("hi\r\n中"));
  EXPECT_TRUE(Text(kDispIdStatusText).startsWith(QStringLiteral("　汉语全拼:"))) << Text(kDispIdStatusText).toStdString();
  // Print's argument goes in the same way the texts come out.
  ASSERT_EQ(m_dispatch->Invoke(kDispIdPrint, u"第一行\r\n第二行"), S_OK);
  EXPECT_EQ(Text(kDispIdScreenText), QStringLiteral("第一行\r\n第二行"));
  // A value nobody asked for is simply not given.
  EXPECT_EQ(m_value->Call(kDispIdScreenText, nullptr, nullptr), S_OK);
}

// The bounds of the dark pixels (the text) in `area` of `shot`.
QRect Ink(const QImage& shot, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}

// How many of the 2 x 2 blocks in `area` are not of one colour: none in a picture enlarged twice.
int MixedBlocks(const QImage& shot, const QRect& area) {
  int mixed = 0;
  for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2)
    for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
      const QRgb p = shot.pixel(x, y);
      mixed += shot.pixel(x + 1, y) != p || shot.pixel(x, y + 1) != p || shot.pixel(x + 1, y + 1) != p;
    }
  return mixed;
}

// A host that shows the device twice as large tells it so: its texts are drawn anew at twice the
// pixel size, in a status line twice as high, and not as the small picture enlarged.
TEST_F(ControlInterface, SetScaleDrawsTheTextsAnewAtTheScale) {
  Keys({"H", "I"});
  const QRect smallStatus(0, 162 - 14, 422, 14);
  const QRect smallInk = Ink(m_widget->grab().toImage(), smallStatus);
  ASSERT_FALSE(smallInk.isEmpty());
  EXPECT_EQ(m_value->Call(kDispIdSetScale, u"200", nullptr), S_OK);
  m_widget->resize(844, 324);
  const QImage large = m_widget->grab().toImage();
  const QRect largeInk = Ink(large, QRect(0, 324 - 28, 844, 28));
  ASSERT_FALSE(largeInk.isEmpty());
  EXPECT_NEAR(largeInk.height(), 2 * smallInk.height(), 3);
  EXPECT_NEAR(largeInk.width(), 2 * smallInk.width(), 8);
  EXPECT_GT(MixedBlocks(large, largeInk), 20);
  EXPECT_FALSE(Ink(large, QRect(0, 0, 40, 40)).isEmpty()) << "the screen's text";
  EXPECT_EQ(Text(kDispIdScreenText), QStringLiteral("hi"));
}

TEST_F(ControlInterface, SetScaleRefusesWhatIsNotAScaleOfTheDeviceSayingWhy) {
  for (const char16_t* refused : {u"", u"two", u"1.5", u"49", u"401"}) {
    TextSink why;
    EXPECT_EQ(m_value->Call(kDispIdSetScale, refused, &why), E_INVALIDARG);
    EXPECT_TRUE(why.value.contains(QStringLiteral("50 to 400"))) << why.value.toStdString();
  }
  for (const char16_t* taken : {u"50", u"150", u"400", u"100"}) EXPECT_EQ(m_dispatch->Invoke(kDispIdSetScale, taken), S_OK);
}

TEST_F(ControlInterface, EveryMemberTheTypeLibraryListsAnswers) {
  TypeLibrary library;
  std::string error;
  ASSERT_TRUE(ParseTypeLibrary(KernelLibResource(), &library, &error)) << error;
  int members = 0;
  for (const TypeLibType& type : library.types) {
    if (type.name != "_DKernel") continue;
    for (const TypeLibMethod& method : type.methods) {
      SCOPED_TRACE(method.name);
      TextSink sink;
      const HRESULT hr = m_value->Call(method.dispId, u"", &sink);
      EXPECT_NE(hr, DISP_E_MEMBERNOTFOUND);
      // The value comes as the type library types it.
      // The value comes as the type library types it; a failure says why.
      if (method.result == "BSTR" || Failed(hr)) {
        EXPECT_EQ(sink.puts, 1);
      } else if (method.result == "VARIANT_BOOL") {
        EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << hr;
      }
      ++members;
    }
  }
  EXPECT_EQ(members, kDispIdSetScale);
  EXPECT_EQ(m_value->Call(kDispIdSetScale + 1, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlInterface, EventsTellEachChangeOnceUntilUnadvised) {
  EventLog log;
  uint32_t cookie = 0;
  EXPECT_EQ(m_events->Advise(nullptr, &cookie), E_POINTER);
  ASSERT_EQ(m_events->Advise(&log, &cookie), S_OK);
  EXPECT_EQ(log.refs, 2u);  // held while advised

  Keys({"H"});
  EXPECT_EQ(log.Count(kEventIdScreenChanged), 1);
  Keys({"#"});  // only the status line changes
  EXPECT_EQ(log.Count(kEventIdScreenChanged), 2);
  Keys({"6"});  // the screen and the status line, one event
  EXPECT_EQ(log.Count(kEventIdScreenChanged), 3);
  ASSERT_EQ(m_dispatch->Invoke(kDispIdPrint, u"h,"), S_OK);  // the same text: nothing to tell
  QApplication::processEvents();
  EXPECT_EQ(log.Count(kEventIdScreenChanged), 3);
  EXPECT_EQ(log.heard.size(), 3u);
  EXPECT_EQ(log.heard.back().second, QString());

  EXPECT_EQ(m_events->Unadvise(cookie), S_OK);
  EXPECT_EQ(log.refs, 1u);
  Keys({"I"});
  EXPECT_EQ(log.heard.size(), 3u);
  EXPECT_EQ(m_events->Unadvise(cookie), E_INVALIDARG);
}

TEST_F(ControlInterface, APhotographOpensInTheFacePaneAsIfChosenInItsDialog) {
  EventLog log;
  uint32_t cookie = 0;
  ASSERT_EQ(m_events->Advise(&log, &cookie), S_OK);
  const QString photo = m_files.filePath(QStringLiteral("face.bmp"));
  ASSERT_TRUE(testing::FacePicture(320, 240).save(photo, "BMP"));

  EXPECT_EQ(Open(kDispIdOpenPhoto, photo), S_OK);
  EXPECT_TRUE(Yes(kDispIdPaneShown));
  EXPECT_EQ(m_person.dialogs, 0);
  ASSERT_EQ(log.Count(kEventIdPhotoOpened), 1);
  ASSERT_TRUE(WaitForDetection());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text(kDispIdStatusText).contains(QStringLiteral("人脸检测完毕")); }, 5000))
      << Text(kDispIdStatusText).toStdString();
  EXPECT_EQ(Text(kDispIdFileNote), QString());
  // The next key only closes the pane.
  Keys({"H"});
  EXPECT_FALSE(Yes(kDispIdPaneShown));
  EXPECT_EQ(Text(kDispIdScreenText), QString());

  // The same photograph chosen in the pane's dialog: the same event, naming the file.
  m_person.Choose(photo);
  Keys({"$F"});
  EXPECT_EQ(m_person.dialogs, 1);
  EXPECT_TRUE(Yes(kDispIdPaneShown));
  std::vector<QString> opened;
  for (const auto& [id, argument] : log.heard)
    if (id == kEventIdPhotoOpened) opened.push_back(argument);
  EXPECT_EQ(opened, (std::vector<QString>{photo, photo}));
  m_events->Unadvise(cookie);
}

// A photograph cut short is detected as the decoder gives it; the note for the host says so, and
// the device's own texts do not.
TEST_F(ControlInterface, APhotographCutShortIsShownWithANoteForTheHost) {
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(testing::FacePicture(320, 240).save(&buffer, "JPG"));
  }
  jpeg.truncate(jpeg.size() / 2);
  const QString photo = m_files.filePath(QStringLiteral("cut.jpg"));
  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(jpeg);
  file.close();
  EXPECT_EQ(Open(kDispIdOpenPhoto, photo), S_OK);
  EXPECT_EQ(Text(kDispIdFileNote), photo + QStringLiteral(": the file is cut short (the rest of the picture is filled in grey)"));
  ASSERT_TRUE(WaitForDetection());
  EXPECT_FALSE(Text(kDispIdStatusText).contains(QStringLiteral("cut short")));
}

TEST_F(ControlInterface, ARecordingOpensInTheVoicePaneWithItsWord) {
  EventLog log;
  uint32_t cookie = 0;
  ASSERT_EQ(m_events->Advise(&log, &cookie), S_OK);
  testing::ScratchDir dir;
  const QString wave = QString::fromStdString(
      dir.Write("word.wav", testing::Wave16(16000, testing::ToneBurst(16000, 440, 4000, 9000))));
  EXPECT_EQ(Open(kDispIdOpenRecording, wave), S_OK);
  EXPECT_TRUE(Yes(kDispIdPaneShown));
  EXPECT_TRUE(Text(kDispIdStatusText).startsWith(QStringLiteral("   输入的语音命令为: [")))
      << Text(kDispIdStatusText).toStdString();
  ASSERT_EQ(log.Count(kEventIdRecordingOpened), 1);
  EXPECT_EQ(log.heard.front(), std::make_pair(kEventIdRecordingOpened, wave));
  m_events->Unadvise(cookie);
}

// What the pane's dialog could never hand over is refused before the pane sees it, with the
// system's reason; nothing is asked, shown or told.
TEST_F(ControlInterface, FilesNoDialogWouldGiveAreRefusedWithWhy) {
  EventLog log;
  uint32_t cookie = 0;
  ASSERT_EQ(m_events->Advise(&log, &cookie), S_OK);
  const QString pipe = m_files.filePath(QStringLiteral("pipe.wav"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const struct {
    int member;
    QString path;
    const char* why;
  } cases[] = {
      {kDispIdOpenPhoto, m_files.filePath(QStringLiteral("missing.jpg")), "No such file or directory"},
      {kDispIdOpenPhoto, m_files.path(), "Is a directory"},
      {kDispIdOpenRecording, pipe, "not a regular file (a FIFO)"},
      {kDispIdOpenRecording, QString(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    TextSink why;
    EXPECT_EQ(Open(c.member, c.path, &why), E_INVALIDARG);
    EXPECT_EQ(why.value, c.path + QStringLiteral(": ") + QString::fromLatin1(c.why));
    EXPECT_FALSE(Yes(kDispIdPaneShown));
  }
  QApplication::processEvents();
  EXPECT_TRUE(log.heard.empty());
  EXPECT_EQ(m_person.dialogs, 0);
  EXPECT_TRUE(m_person.messages.empty());
  m_events->Unadvise(cookie);
}

// The pane's own check, word for word: to the caller that gave the file (no message box in the
// middle of its call), to the person who chose it in the dialog.
TEST_F(ControlInterface, AFileThePaneRefusesAnswersFalseWithThePanesMessage) {
  const QString grey = m_files.filePath(QStringLiteral("grey.bmp"));
  ASSERT_TRUE(QImage(40, 30, QImage::Format_Grayscale8).save(grey, "BMP"));
  TextSink why;
  EXPECT_EQ(Open(kDispIdOpenPhoto, grey, &why), S_FALSE);
  EXPECT_FALSE(why.value.isEmpty());
  EXPECT_FALSE(Yes(kDispIdPaneShown));
  QApplication::processEvents();
  EXPECT_TRUE(m_person.messages.empty());
  m_person.Choose(grey);
  Keys({"$F"});
  ASSERT_EQ(m_person.messages.size(), 1u);
  EXPECT_EQ(m_person.messages[0], why.value);
}

// A pane's dialog runs an event loop: a call that arrives then would act on a device half way
// through a key. Commands wait their turn (refused); questions are answered.
TEST_F(ControlInterface, CommandsArrivingWhileADialogIsOpenAreRefused) {
  Keys({"H"});
  HRESULT key = S_OK, open = S_OK;
  QString screen;
  m_person.onDialog = [&] {
    key = Key("I");
    open = Open(kDispIdOpenPhoto, m_files.filePath(QStringLiteral("missing.jpg")));
    screen = Text(kDispIdScreenText);
  };
  Keys({"$F"});
  EXPECT_EQ(m_person.dialogs, 1);
  EXPECT_EQ(key, RPC_E_CALL_REJECTED);
  EXPECT_EQ(open, RPC_E_CALL_REJECTED);
  EXPECT_EQ(screen, QStringLiteral("h"));
  Keys({"I"});
  EXPECT_EQ(Text(kDispIdScreenText), QStringLiteral("hi"));
}

}  // namespace
}  // namespace orvane
