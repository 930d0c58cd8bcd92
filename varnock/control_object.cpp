#include "varnock/control_object.h"

#include <QFile>
#include <QPointer>
#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "codepage/gbk.h"
#include "control/orvane_ctrl.h"
#include "panes/face_det_pane.h"
#include "panes/voice_pane.h"
#include "platform/regular_file.h"
#include "registration/identity.h"
#include "registration/module_state.h"
#include "varnock/device_data.h"
#include "varnock/prop_sheet.h"

namespace orvane::varnock {

COrvaneCtrl* NewDevice() {
  auto* device = new COrvaneCtrl;
  device->SetPane(Pane::kFace, new CFaceDetPane);
  device->SetPane(Pane::kVoice, new CVoicePane);
  return device;
}

namespace {

std::u16string Utf16(const QString& text) { return text.toStdU16String(); }
std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

const char* MenuWord(const KeyRouterState& state) {
  if (!state.m_bMenuOpen) return registration::kMenuNone;
  switch (state.m_nMenuKind) {
    case MenuKind::kCursor: return registration::kMenuCursor;
    case MenuKind::kMain: return registration::kMenuMain;
    default: return registration::kMenuCandidates;
  }
}

HRESULT Answer(bool yes) { return yes ? S_OK : S_FALSE; }

class ControlObject final : public com::IDispatchString,
                            public com::IDispatchValue,
                            public com::IEventSource,
                            public com::IViewObject,
                            public com::IOleObject {
 public:
  ControlObject() : m_ctrl(NewDevice()) {
    registration::ObjectCreated();
    // The data folder's files in place of the built-in ones; what was refused the host may ask
    // (DataRefusals) and tell the person.
    m_data.Read();
    m_data.ApplyTo(*m_ctrl);
    m_heardScreen = m_ctrl->screen()->buffer().text();
    m_heardStatus = m_ctrl->statusLine()->buffer().text();
    QObject::connect(m_ctrl, &COrvaneCtrl::fileOpened, m_ctrl,
                     [this](Pane which, const std::string& file) { FileOpened(which, file); });
    // Texts also change outside any call (the face engine's worker writes the status line): those
    // changes are told once the event loop comes round, one event for however many edits.
    for (CScreen* text : {m_ctrl->screen(), m_ctrl->statusLine()})
      QObject::connect(text, &QPlainTextEdit::textChanged, m_ctrl, [this] { PostChangeCheck(); });
  }

  HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == registration::DIID_DKernel) {
      *object = static_cast<com::IDispatchString*>(this);
    } else if (iid == com::IID_IDispatchValue) {
      *object = static_cast<com::IDispatchValue*>(this);
    } else if (iid == com::IID_IEventSource) {
      *object = static_cast<com::IEventSource*>(this);
    } else if (iid == com::IID_IViewObject) {
      *object = static_cast<com::IViewObject*>(this);
    } else if (iid == com::IID_IOleObject) {
      *object = static_cast<com::IOleObject*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  uint32_t AddRef() override { return ++m_refs; }

  uint32_t Release() override {
    uint32_t left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Invoke(int32_t dispId, const char16_t* argument) override { return Call(dispId, argument, nullptr); }

  HRESULT Call(int32_t dispId, const char16_t* argument, com::IValueSink* value) override {
    if (!m_ctrl) return E_FAIL;
    const std::u16string_view text = argument ? std::u16string_view(argument) : std::u16string_view();
    const KeyRouterState& state = m_ctrl->routerState();
    switch (dispId) {
      // Script strings reach the device as its own narrow text, and its text leaves as UTF-16.
      case registration::kDispIdSendKey:
        return Command([&] { return Answer(m_ctrl->SendKey(gbk::FromUtf16(text))); });
      case registration::kDispIdPrint:
        return Command([&] {
          m_ctrl->Print(gbk::FromUtf16(text));
          return S_OK;
        });
      case registration::kDispIdScreenText: return Give(value, gbk::ToUtf16(m_ctrl->screen()->buffer().text()));
      case registration::kDispIdStatusText: return Give(value, gbk::ToUtf16(m_ctrl->statusLine()->buffer().text()));
      case registration::kDispIdOpenPhoto: return Command([&] { return OpenFile(Pane::kFace, text, value); });
      case registration::kDispIdOpenRecording: return Command([&] { return OpenFile(Pane::kVoice, text, value); });
      case registration::kDispIdInputMode:
        return Give(value, Ascii(state.m_nInputMode == InputMode::kPinyin ? registration::kInputModePinyin
                                                                          : registration::kInputModeEnglish));
      case registration::kDispIdComposition: return Give(value, Ascii(state.m_szComposition));
      case registration::kDispIdMenuOpen: return Give(value, Ascii(MenuWord(state)));
      case registration::kDispIdPrefixPending: return Answer(state.m_bShift);
      case registration::kDispIdPaneShown: return Answer(state.m_bPaneShown);
      case registration::kDispIdFileNote: return Give(value, Utf16(m_fileNote));
      case registration::kDispIdDetectionRunning: return Answer(m_ctrl->IsDetectionRunning());
      case registration::kDispIdReloadData: return Command([&] { return ReloadData(value); });
      case registration::kDispIdDataFiles: return Give(value, Utf16(QString::fromStdString(m_data.Description())));
      case registration::kDispIdDataRefusals: return Give(value, Utf16(QString::fromStdString(m_data.refusals())));
      case registration::kDispIdSetScale: return SetScale(text, value);
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }

  HRESULT Advise(com::IDispatchString* sink, uint32_t* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    sink->AddRef();
    *cookie = ++m_lastCookie;
    m_sinks.push_back({*cookie, sink});
    return S_OK;
  }

  HRESULT Unadvise(uint32_t cookie) override {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
      if (it->cookie != cookie) continue;
      com::IDispatchString* sink = it->sink;
      m_sinks.erase(it);
      sink->Release();
      return S_OK;
    }
    return E_INVALIDARG;
  }

  void* Widget() override { return static_cast<QWidget*>(m_ctrl.data()); }

  HRESULT DoVerb(int32_t verb) override {
    if (verb != OLEIVERB_PROPERTIES) return E_NOTIMPL;
    if (!m_ctrl) return E_FAIL;
    ShowControlProperties(m_ctrl);
    return S_OK;
  }

 private:
  struct Connection {
    uint32_t cookie;
    com::IDispatchString* sink;
  };

  ~ControlObject() {
    for (const Connection& connection : m_sinks) connection.sink->Release();
    // The host may have destroyed the widget with its parent already.
    delete m_ctrl.data();
    registration::ObjectDestroyed();
  }

  // A member that changes the device. One at a time: a pane's dialog or message runs an event loop,
  // in which another call could arrive while the device is half way through this one. Those who
  // listen hear of the change once it is done.
  template <class Run>
  HRESULT Command(Run run) {
    if (m_inCommand) return RPC_E_CALL_REJECTED;
    AddRef();  // a sink's host may drop the object while a dialog is open
    m_inCommand = true;
    const HRESULT hr = run();
    m_inCommand = false;
    NotifyIfChanged();
    Release();
    return hr;
  }

  // What the pane's dialog could never give (a missing, unreadable or special file) is refused
  // here, with why ("PATH: REASON"), before the pane sees it; the rest goes the dialog's way. The
  // pane's own refusal comes back as the value with S_FALSE: the caller, not a message box in the
  // middle of its call, tells whoever it serves.
  HRESULT OpenFile(Pane which, std::u16string_view path, com::IValueSink* value) {
    const std::string file = QFile::encodeName(QString::fromStdU16String(std::u16string(path))).toStdString();
    std::string why;
    if (!OpenRegularFile(file, why).valid()) {
      Give(value, Utf16(QString::fromLocal8Bit(why)));
      return E_INVALIDARG;
    }
    if (m_ctrl->OpenFile(which, file)) return S_OK;
    const CPane* pane = which == Pane::kFace ? m_ctrl->facePane() : m_ctrl->voicePane();
    if (pane) Give(value, Utf16(pane->refusal()));
    return S_FALSE;
  }

  // Read between keys: a command never runs inside another, a key included. A file refused leaves
  // the table in use for it; the refusals go back as the value, for the caller to tell.
  HRESULT ReloadData(com::IValueSink* value) {
    const std::string refusals = m_data.Read();
    m_data.ApplyTo(*m_ctrl);
    if (refusals.empty()) return S_OK;
    Give(value, Utf16(QString::fromStdString(refusals)));
    return S_FALSE;
  }

  // Not a command: the device's state stays as it is, only drawn larger or smaller.
  HRESULT SetScale(std::u16string_view percentText, com::IValueSink* value) {
    bool whole = false;
    const int percent = QString::fromStdU16String(std::u16string(percentText)).toInt(&whole);
    if (!whole || percent < registration::kMinScalePercent || percent > registration::kMaxScalePercent) {
      Give(value, Utf16(QStringLiteral("the scale is a whole number of percent from %1 to %2")
                            .arg(registration::kMinScalePercent)
                            .arg(registration::kMaxScalePercent)));
      return E_INVALIDARG;
    }
    m_ctrl->SetScale(percent / 100.0);
    return S_OK;
  }

  static HRESULT Give(com::IValueSink* value, const std::u16string& text) {
    if (value) value->Put(text.c_str(), static_cast<int32_t>(text.size()));
    return S_OK;
  }

  void FileOpened(Pane which, const std::string& file) {
    const CPane* pane = which == Pane::kFace ? m_ctrl->facePane() : m_ctrl->voicePane();
    m_fileNote = pane ? pane->fileNote() : QString();
    const std::u16string path = Utf16(QFile::decodeName(QByteArray::fromStdString(file)));
    Fire(which == Pane::kFace ? registration::kEventIdPhotoOpened : registration::kEventIdRecordingOpened,
         path.c_str());
  }

  void PostChangeCheck() {
    if (m_checkPosted) return;
    m_checkPosted = true;
    QMetaObject::invokeMethod(m_ctrl, [this] { NotifyIfChanged(); }, Qt::QueuedConnection);
  }

  void NotifyIfChanged() {
    m_checkPosted = false;
    if (!m_ctrl) return;
    const std::string& screen = m_ctrl->screen()->buffer().text();
    const std::string& status = m_ctrl->statusLine()->buffer().text();
    if (screen == m_heardScreen && status == m_heardStatus) return;
    m_heardScreen = screen;
    m_heardStatus = status;
    Fire(registration::kEventIdScreenChanged, nullptr);
  }

  void Fire(int32_t eventId, const char16_t* argument) {
    // A sink may unadvise (itself or another) while it hears the event.
    const std::vector<Connection> sinks = m_sinks;
    for (const Connection& connection : sinks) connection.sink->AddRef();
    for (const Connection& connection : sinks) connection.sink->Invoke(eventId, argument);
    for (const Connection& connection : sinks) connection.sink->Release();
  }

  QPointer<COrvaneCtrl> m_ctrl;
  std::atomic<uint32_t> m_refs{0};
  std::vector<Connection> m_sinks;
  uint32_t m_lastCookie = 0;
  bool m_inCommand = false;
  bool m_checkPosted = false;
  // The texts the sinks last heard of.
  std::string m_heardScreen;
  std::string m_heardStatus;
  QString m_fileNote;
  DeviceData m_data;
};

}  // namespace

HRESULT CreateOrvaneControl(const com::Guid& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  auto* created = new (std::nothrow) ControlObject;
  if (!created) return E_OUTOFMEMORY;
  created->AddRef();
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

}  // namespace orvane::varnock
