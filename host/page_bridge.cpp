#include "host/page_bridge.h"

#include <cmath>

#include "registration/guid_text.h"
#include "registration/identity.h"

namespace orvane {

PageBridge::PageBridge(QWidget* view, ServerLookup lookup, QObject* parent)
    : QObject(parent), m_view(view), m_lookup(std::move(lookup)) {}

PageBridge::~PageBridge() {
  for (auto& [index, control] : m_controls) control.dispatch->Release();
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

void PageBridge::SendDeviceKey(const QString& key) {
  if (!m_controls.empty()) invoke(m_controls.begin()->first, registration::kDispIdSendKey, key);
}

bool PageBridge::createControl(int index, const QString& clsid) {
  if (m_controls.count(index)) return true;
  com::Guid guid;
  if (!registration::GuidFromString(clsid.toStdString(), &guid)) return false;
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
  m_controls[index] = Control{dispatch, widget};
  if (widget) {
    widget->setParent(m_view);
    widget->hide();
  }
  return true;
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
}

void PageBridge::invoke(int index, int dispId, const QString& argument) {
  auto it = m_controls.find(index);
  if (it == m_controls.end()) return;
  if (dispId == registration::kDispIdSendKey) emit keySent(argument);
  it->second.dispatch->Invoke(dispId, reinterpret_cast<const char16_t*>(argument.utf16()));
}

void PageBridge::buttonClicked(const QString& id) {
  // "ButtonOK" is accepted and does nothing.
  if (id == QLatin1String("ButtonCancel")) emit cancelRequested();
}

}  // namespace orvane
