#include "host/page_bridge.h"

#include <cmath>
#include <utility>

#include "host/startup_marks.h"
#include "registration/guid_text.h"
#include "registration/identity.h"

namespace orvane {

PageBridge::PageBridge(QWidget* view, ServerLookup lookup, QObject* parent)
    : QObject(parent), m_view(view), m_lookup(std::move(lookup)), m_device(new DeviceClient(this)) {
  connect(m_device, &DeviceClient::fileOpened, this, [this](Pane, const QString& path) {
    if (m_keyDepth > 0) m_chosenFile = path;
  });
}

PageBridge::~PageBridge() {
  delete m_device;  // lets go of the device's events before the device goes
  for (auto& [index, control] : m_controls) control.dispatch->Release();
  for (auto& [clsid, control] : m_prepared) control.dispatch->Release();
}

QWidget* PageBridge::ControlWidget(int index) const {
  auto it = m_controls.find(index);
  return it == m_controls.end() ? nullptr : it->second.widget.data();
}

void PageBridge::ShowProperties() {
  if (m_controls.empty()) return;
  com::IOleObject* ole = nullptr;
  com::IDispatchString* dispatch = m_controls.begin()->second.dispatch;
  if (Failed(dispatch->QueryInterface(com::IID_IOleObject, reinterpret_cast<void**>(&ole))) || !ole) return;
  ole->DoVerb(com::IOleObject::OLEIVERB_PROPERTIES);
  ole->Release();
}

HRESULT PageBridge::SendDeviceKey(const QString& key) { return Call(m_deviceIndex, registration::kDispIdSendKey, key); }

void PageBridge::Prepare(const com::Guid& clsid) {
  const std::string key = registration::GuidToString(clsid);
  if (m_prepared.count(key)) return;
  Control control;
  if (Create(clsid, &control)) m_prepared[key] = control;
}

bool PageBridge::Create(const com::Guid& guid, Control* control) {
  const std::string path = m_lookup(guid);
  if (path.empty()) return false;
  auto& library = m_libraries[path];
  if (!library) {
    library = std::make_unique<ControlLibrary>();
    if (!library->LoadPath(path)) {
      m_libraries.erase(path);
      return false;
    }
  }
  com::IDispatchString* dispatch = nullptr;
  if (Failed(library->CreateObject(guid, com::IID_IDispatch, reinterpret_cast<void**>(&dispatch))) ||
      !dispatch)
    return false;
  com::IViewObject* view = nullptr;
  QWidget* widget = nullptr;
  if (!Failed(dispatch->QueryInterface(com::IID_IViewObject, reinterpret_cast<void**>(&view))) && view) {
    widget = static_cast<QWidget*>(view->Widget());
    view->Release();
  }
  if (widget) {
    widget->setParent(m_view);
    widget->hide();
  }
  *control = Control{dispatch, widget};
  return true;
}

bool PageBridge::createControl(int index, const QString& clsid) {
  if (m_controls.count(index)) return true;
  com::Guid guid;
  if (!registration::GuidFromString(clsid.toStdString(), &guid)) return false;
  auto prepared = m_prepared.find(registration::GuidToString(guid));
  if (prepared != m_prepared.end()) {
    Keep(index, prepared->second);
    m_prepared.erase(prepared);
    return true;
  }
  Control control;
  if (!Create(guid, &control)) return false;
  Keep(index, control);
  return true;
}

void PageBridge::Keep(int index, const Control& control) {
  m_controls[index] = control;
  if (m_deviceIndex >= 0) return;
  m_deviceIndex = index;
  m_device->Attach(control.dispatch);
}

void PageBridge::placeControl(int index, double x, double y, double width, double height, bool visible) {
  QWidget* widget = ControlWidget(index);
  if (!widget) return;
  // The page reports CSS pixels of its viewport; the view may be zoomed.
  double zoom = m_view->property("zoomFactor").isValid() ? m_view->property("zoomFactor").toDouble() : 1.0;
  widget->setGeometry(static_cast<int>(std::lround(x * zoom)), static_cast<int>(std::lround(y * zoom)),
                      static_cast<int>(std::lround(width * zoom)), static_cast<int>(std::lround(height * zoom)));
  widget->setVisible(visible && width > 0 && height > 0);
  widget->raise();
  if (widget->isVisible()) MarkStartup("placed");
}

void PageBridge::invoke(int index, int dispId, const QString& argument) { Call(index, dispId, argument); }

HRESULT PageBridge::Call(int index, int dispId, const QString& argument) {
  auto it = m_controls.find(index);
  if (it == m_controls.end()) return E_FAIL;
  const auto* text = reinterpret_cast<const char16_t*>(argument.utf16());
  if (index != m_deviceIndex || dispId != registration::kDispIdSendKey) return it->second.dispatch->Invoke(dispId, text);
  if (m_keyDepth == 0) m_chosenFile.clear();
  ++m_keyDepth;
  const HRESULT hr = it->second.dispatch->Invoke(dispId, text);
  --m_keyDepth;
  if (!Failed(hr)) emit keySent(argument, std::exchange(m_chosenFile, QString()));
  return hr;
}

void PageBridge::buttonClicked(const QString& id) {
  // "ButtonOK" is accepted and does nothing.
  if (id == QLatin1String("ButtonCancel")) emit cancelRequested();
}

}  // namespace orvane
