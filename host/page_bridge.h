// The host's side of the device page: the page's script reports every
// <object classid="clsid:..."> element; the bridge creates that control through
// its registered library, lays the control's widget exactly over the element,
// and carries the element's calls by dispatch ID (SendKey, Print). The view's
// zoom scales the page: each control is laid over its element at that zoom and
// told it (SetScale), so it draws itself at the size it is shown. A right click
// a control leaves unanswered asks for the host's menu, as one on the page
// does (the browser view keeps such requests from its children). The page's
// first control is the device: its keys from the host go the same way, and the
// rest the host asks of it goes through device().
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/control_library.h"
#include "host/device_client.h"
#include "registration/com.h"

namespace orvane {

class PageBridge : public QObject {
  Q_OBJECT

 public:
  // Finds the registered library file of a class; empty when not registered.
  using ServerLookup = std::function<std::string(const com::Guid& clsid)>;

  PageBridge(QWidget* view, ServerLookup lookup, QObject* parent = nullptr);
  ~PageBridge() override;

  // The control widget created for element `index`, if any.
  QWidget* ControlWidget(int index) const;
  // Asks the first control of the page to show its properties.
  void ShowProperties();
  // Sends a key to the device, as a click on the page's key does: the control's result (E_FAIL
  // while the page has no device yet).
  HRESULT SendDeviceKey(const QString& key);
  // The device: its texts, input state and files, and its events. Answers nothing until the page's
  // device exists.
  DeviceClient* device() const { return m_device; }
  // True while a key is inside the device (a pane's dialog may be open).
  bool sendingKey() const { return m_keyDepth > 0; }
  // Creates a control of `clsid` now, while the page loads; the page's first
  // element of that class takes it instead of waiting for a new one.
  void Prepare(const com::Guid& clsid);
  // The view's zoom changed: every control is laid over its element again and told the new scale.
  void ZoomChanged();

 public slots:
  bool createControl(int index, const QString& clsid);
  void placeControl(int index, double x, double y, double width, double height, bool visible);
  void invoke(int index, int dispId, const QString& argument);
  void buttonClicked(const QString& id);

 signals:
  // "ButtonCancel" was clicked in the page.
  void cancelRequested();
  // A right click on a control that has no menu of its own there, at `globalPos`.
  void contextMenuRequested(const QPoint& globalPos);
  // A key went to the device's SendKey, from the page or from the host, and the device took it.
  // `chosenFile` is the file the key's pane opened from its dialog ($F, $V), empty otherwise.
  void keySent(const QString& key, const QString& chosenFile);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Control {
    com::IDispatchString* dispatch = nullptr;
    QPointer<QWidget> widget;
    // Where the page last put its element (CSS pixels of the viewport), and whether it shows.
    QRectF element;
    bool visible = false;
    // The zoom the control was last told; a new control draws at its own size.
    double zoom = 1.0;
  };

  // A new control of `guid` from its registered library, its widget hidden in the view.
  bool Create(const com::Guid& guid, Control* control);
  // Keeps `control` as the page's control `index`; the first is the device.
  void Keep(int index, const Control& control);
  HRESULT Call(int index, int dispId, const QString& argument);
  // Lays the control over its element at the view's zoom, telling it the zoom first.
  void Place(Control& control);
  double Zoom() const;

  QWidget* m_view;
  ServerLookup m_lookup;
  std::map<std::string, std::unique_ptr<ControlLibrary>> m_libraries;
  std::map<int, Control> m_controls;
  std::map<std::string, Control> m_prepared;  // by class id text
  DeviceClient* m_device;
  int m_deviceIndex = -1;
  int m_keyDepth = 0;
  QString m_chosenFile;  // opened by the pane of the key being sent
};

}  // namespace orvane
