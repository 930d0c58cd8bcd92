/*
 * Connects the host to the device control. Attach asks the control for a value interface and an
 * event source; reads and commands go out through the first as numbered calls whose text comes
 * back in a TextSink, and events return through an EventSink that turns them into Qt signals.
 * Detach undoes both and also runs before a new Attach and on destruction. With no control
 * attached, texts are empty, flags are false and commands give E_FAIL.
 */
#include "host/device_client.h"

#include <atomic>

#include "registration/identity.h"

namespace orvane {
namespace {

// Points into the string's own buffer, so the string must stay alive and unchanged while the
// pointer is in use.
const char16_t* Utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// Lives on the caller's stack for one call. The value stays empty if nothing is put, and a second
// Put replaces the first.
class TextSink : public com::IValueSink {
 public:
  void Put(const char16_t* text, int32_t length) override { value = QString::fromUtf16(text, length); }
  QString value;
};

// A word not known here, the empty one included, counts as no menu.
DeviceInputState::Menu MenuOf(const QString& word) {
  using Menu = DeviceInputState::Menu;
  if (word == QLatin1String(registration::kMenuCursor)) return Menu::kCursor;
  if (word == QLatin1String(registration::kMenuMain)) return Menu::kMain;
  if (word == QLatin1String(registration::kMenuCandidates)) return Menu::kCandidates;
  return Menu::kNone;
}

}  // namespace

// The events' way back: reference counted as the control expects of a sink, and cut off from the
// client when the client goes first.
class DeviceClient::EventSink final : public com::IDispatchString {
 public:
  explicit EventSink(DeviceClient* client) : m_client(client) {}

  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (!object) return E_POINTER;
    // All three ids are served by the same pointer; any other id gets null and E_NOINTERFACE.
    if (iid != com::IID_IUnknown && iid != com::IID_IDispatch && iid != registration::DIID_DKernelEvents) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<com::IDispatchString*>(this);
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    const uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Invoke(int32_t dispId, const char16_t* argument) override {
    // The control may hold its reference longer than the client lives; an event arriving then is
    // accepted and dropped.
    if (!m_client) return S_OK;
    const QString text = argument ? QString::fromUtf16(argument) : QString();
    switch (dispId) {
      // Carries no text: whoever listens reads the screen afresh.
      case registration::kEventIdScreenChanged: emit m_client->screenChanged(); break;
      case registration::kEventIdPhotoOpened: emit m_client->fileOpened(Pane::kFace, text); break;
      case registration::kEventIdRecordingOpened: emit m_client->fileOpened(Pane::kVoice, text); break;
      default: break;
    }
    return S_OK;
  }

  void Forget() { m_client = nullptr; }

 private:
  // Private, so that only Release can end a sink and none can be made on the stack.
  ~EventSink() = default;

  DeviceClient* m_client;
  // Starts at 1 for the client's own reference, which Detach gives back.
  std::atomic<uint32_t> m_refs{1};
};

DeviceClient::DeviceClient(QObject* parent) : QObject(parent) {}

DeviceClient::~DeviceClient() { Detach(); }

void DeviceClient::Attach(com::IUnknown* control) {
  Detach();
  // A successful query hands over a reference, kept until Detach; a null control or a refused
  // query leaves null.
  if (!control || Failed(control->QueryInterface(com::IID_IDispatchValue, reinterpret_cast<void**>(&m_value))))
    m_value = nullptr;
  if (!control || Failed(control->QueryInterface(com::IID_IEventSource, reinterpret_cast<void**>(&m_events))))
    m_events = nullptr;
  if (m_events) {
    m_sink = new EventSink(this);
    // Cookie 0 stands for "not advised", and Detach then skips Unadvise.
    if (Failed(m_events->Advise(m_sink, &m_cookie))) m_cookie = 0;
  }
  // Comes last, so that slots run with the interfaces and the sink already in place.
  if (attached()) emit attachedToDevice();
}

void DeviceClient::Detach() {
  if (m_sink) {
    // The order matters: the sink is cut off first, so an event sent during Unadvise no longer
    // reaches the client, and the client's reference goes last, after the control was told to let
    // go.
    m_sink->Forget();
    if (m_cookie) m_events->Unadvise(m_cookie);
    m_sink->Release();
    m_sink = nullptr;
    m_cookie = 0;
  }
  for (com::IUnknown* held : {static_cast<com::IUnknown*>(m_events), static_cast<com::IUnknown*>(m_value)})
    if (held) held->Release();
  m_events = nullptr;
  m_value = nullptr;
}

QString DeviceClient::Text(int dispId) const {
  TextSink sink;
  if (m_value) m_value->Call(dispId, nullptr, &sink);
  return sink.value;
}

// Exactly S_OK means yes. S_FALSE is a success code too, so a test for failure would read a "no"
// as yes.
bool DeviceClient::Yes(int dispId) const { return m_value && m_value->Call(dispId, nullptr, nullptr) == S_OK; }

QString DeviceClient::ScreenText() const { return Text(registration::kDispIdScreenText); }

QString DeviceClient::StatusText() const { return Text(registration::kDispIdStatusText); }

QString DeviceClient::FileNote() const { return Text(registration::kDispIdFileNote); }

DeviceInputState DeviceClient::InputState() const {
  DeviceInputState state;
  // Any other answer, an empty one included, leaves pinyin false.
  state.pinyin = Text(registration::kDispIdInputMode) == QLatin1String(registration::kInputModePinyin);
  state.composition = Text(registration::kDispIdComposition);
  state.menu = MenuOf(Text(registration::kDispIdMenuOpen));
  state.prefixPending = Yes(registration::kDispIdPrefixPending);
  state.paneShown = Yes(registration::kDispIdPaneShown);
  state.detectionRunning = DetectionRunning();
  return state;
}

bool DeviceClient::DetectionRunning() const { return Yes(registration::kDispIdDetectionRunning); }

HRESULT DeviceClient::OpenFile(Pane pane, const QString& path, QString* why) const {
  if (!m_value) return E_FAIL;
  TextSink reason;
  const int member = pane == Pane::kFace ? registration::kDispIdOpenPhoto : registration::kDispIdOpenRecording;
  const HRESULT hr = m_value->Call(member, Utf16(path), &reason);
  // Written whatever the result, so an old reason is cleared; only the early E_FAIL return leaves
  // it untouched.
  if (why) *why = reason.value;
  return hr;
}

HRESULT DeviceClient::ReloadData(QString* refusals) const {
  // Returns before `refusals` is written, so the caller's text stays as it was.
  if (!m_value) return E_FAIL;
  TextSink told;
  const HRESULT hr = m_value->Call(registration::kDispIdReloadData, nullptr, &told);
  if (refusals) *refusals = told.value;
  return hr;
}

QString DeviceClient::DataFiles() const { return Text(registration::kDispIdDataFiles); }

QString DeviceClient::DataRefusals() const { return Text(registration::kDispIdDataRefusals); }

}  // namespace orvane
