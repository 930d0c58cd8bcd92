// The host's side of the device page: the page's script reports every
// <object classid="clsid:..."> element; the bridge creates that control through
// its registered library, lays the control's widget exactly over the element,
// and carries the element's SendKey (dispatch 1) and Print (dispatch 2) calls.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "host/control_library.h"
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
  // Sends a key to the first control of the page, as a click on the page's key does.
  void SendDeviceKey(const QString& key);

 public slots:
  bool createControl(int index, const QString& clsid);
  void placeControl(int index, double x, double y, double width, double height, bool visible);
  void invoke(int index, int dispId, const QString& argument);
  void buttonClicked(const QString& id);

 signals:
  // "ButtonCancel" was clicked in the page.
  void cancelRequested();
  // A key went to a control's SendKey, from the page or from the host.
  void keySent(const QString& key);

 private:
  struct Control {
    com::IDispatchString* dispatch = nullptr;
    QPointer<QWidget> widget;
  };

  QWidget* m_view;
  ServerLookup m_lookup;
  std::map<std::string, std::unique_ptr<ControlLibrary>> m_libraries;
  std::map<int, Control> m_controls;
};

}  // namespace orvane
