/*
 * Creates the page's controls from their libraries, keeps each under the index the page gave it,
 * and positions its widget inside the view. A control is built by Create, either early through
 * Prepare or when createControl asks; Keep then files it and attaches the device client to the
 * first. Calls from the page and keys from the host meet in Call. Each Control entry owns one
 * reference to its dispatch object, released in the destructor.
 */
#include "host/page_bridge.h"

#include <QContextMenuEvent>
#include <cmath>
#include <utility>

#include "host/startup_marks.h"
#include "registration/guid_text.h"
#include "registration/identity.h"

namespace orvane {

PageBridge::PageBridge(QWidget* view, ServerLookup lookup, QObject* parent)
    : QObject(parent), m_view(view), m_lookup(std::move(lookup)), m_device(new DeviceClient(this)) {
  connect(m_device, &DeviceClient::fileOpened, this, [this](Pane, const QString& path) {
    // A file opened while no key is being sent is ignored, so keySent reports only files opened
    // during a key.
    if (m_keyDepth > 0) m_chosenFile = path;
  });
}

PageBridge::~PageBridge() {
  // As a child of this object it would otherwise be deleted by ~QObject, after the loops below had
  // released the controls. m_libraries is destroyed after this body, so the library objects
  // outlast those releases.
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
  // Classes served by the same path share one entry. A failed load erases it, so a later request
  // tries again instead of finding an unloaded library.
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
  // A control without a widget is still kept: it can be called, and placing passes over it.
  if (widget) {
    widget->setParent(m_view);
    widget->hide();
    widget->installEventFilter(this);
  }
  *control = Control();
  control->dispatch = dispatch;
  control->widget = widget;
  return true;
}

bool PageBridge::createControl(int index, const QString& clsid) {
  if (m_controls.count(index)) return true;
  com::Guid guid;
  if (!registration::GuidFromString(clsid.toStdString(), &guid)) return false;
  auto prepared = m_prepared.find(registration::GuidToString(guid));
  if (prepared != m_prepared.end()) {
    // Copying a Control adds no reference; erasing the prepared entry leaves one owner, so the
    // object is released once.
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
  auto it = m_controls.find(index);
  if (it == m_controls.end() || !it->second.widget) return;
  it->second.element = QRectF(x, y, width, height);
  it->second.visible = visible;
  Place(it->second);
  if (it->second.widget->isVisible()) MarkStartup("placed");
}

void PageBridge::ZoomChanged() {
  for (auto& [index, control] : m_controls) Place(control);
}

double PageBridge::Zoom() const {
  const QVariant zoom = m_view->property("zoomFactor");
  return zoom.isValid() ? zoom.toDouble() : 1.0;
}

void PageBridge::Place(Control& control) {
  QWidget* widget = control.widget;
  if (!widget) return;
  const double zoom = Zoom();
  // A control starts at 1.0, so nothing is sent at that zoom; at 1.5 it is told "150". The zoom is
  // recorded whatever the call returns, so each change is told once.
  if (zoom != control.zoom) {
    // A control without the member (another class on the page) is shown at the size all the same.
    const QString percent = QString::number(std::lround(zoom * 100));
    control.dispatch->Invoke(registration::kDispIdSetScale, reinterpret_cast<const char16_t*>(percent.utf16()));
    control.zoom = zoom;
  }
  // The page reports CSS pixels of its viewport; the view shows them zoomed.
  const QRectF& r = control.element;
  // Position and size are rounded separately: at zoom 1.5, x 33 and width 101 give 49.5 and 151.5,
  // so 50 and 152.
  widget->setGeometry(static_cast<int>(std::lround(r.x() * zoom)), static_cast<int>(std::lround(r.y() * zoom)),
                      static_cast<int>(std::lround(r.width() * zoom)), static_cast<int>(std::lround(r.height() * zoom)));
  widget->setVisible(control.visible && r.width() > 0 && r.height() > 0);
  widget->raise();
}

void PageBridge::invoke(int index, int dispId, const QString& argument) { Call(index, dispId, argument); }

bool PageBridge::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu || !watched->isWidgetType()) return false;
  emit contextMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}

HRESULT PageBridge::Call(int index, int dispId, const QString& argument) {
  auto it = m_controls.find(index);
  if (it == m_controls.end()) return E_FAIL;
  const auto* text = reinterpret_cast<const char16_t*>(argument.utf16());
  if (index != m_deviceIndex || dispId != registration::kDispIdSendKey) return it->second.dispatch->Invoke(dispId, text);
  // Only the outermost key clears the file; a key sent while another is still inside Invoke leaves
  // the noted path alone.
  if (m_keyDepth == 0) m_chosenFile.clear();
  ++m_keyDepth;
  const HRESULT hr = it->second.dispatch->Invoke(dispId, text);
  --m_keyDepth;
  // The depth is lowered first, so once the outermost key is done its receivers see sendingKey()
  // as false.
  if (!Failed(hr)) emit keySent(argument, std::exchange(m_chosenFile, QString()));
  return hr;
}

void PageBridge::buttonClicked(const QString& id) {
  // "ButtonOK" is accepted and does nothing.
  if (id == QLatin1String("ButtonCancel")) emit cancelRequested();
}

}  // namespace orvane
