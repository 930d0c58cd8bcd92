// The device as the host meets it: the control's interface (registration/com.h, the members of
// KernelLib.idl) with its values and its events, in Qt's terms. Whatever the window, the workbench
// and the bus ask of the device besides its keys (which go through the page bridge, as the page's
// clicks do) goes through here, as it would for any other host of the control.
#pragma once

#include <QObject>
#include <QString>

#include "host/device_input_state.h"
#include "registration/com.h"
#include "textentry/device_services.h"

namespace orvane {

class DeviceClient : public QObject {
  Q_OBJECT

 public:
  explicit DeviceClient(QObject* parent = nullptr);
  ~DeviceClient() override;

  // Starts asking `control` (borrowed: the page bridge holds it) and hearing its events. A control
  // without values or events (an older library) answers with empty values.
  void Attach(com::IUnknown* control);
  bool attached() const { return m_value != nullptr; }

  QString ScreenText() const;
  QString StatusText() const;
  DeviceInputState InputState() const;
  // True while a face detection runs: the device drops keys until it ends.
  bool DetectionRunning() const;
  // What the pane noted about the file it opened last; empty normally.
  QString FileNote() const;
  // Opens `path` in the pane as if chosen in its dialog. S_OK when the pane shows it, S_FALSE when
  // it refused the file (its message, word for word as from its dialog, in `why`; the caller tells
  // the person), RPC_E_CALL_REJECTED while a dialog of the device is open, another failure with the
  // reason in `why` for a file no dialog would give (missing, unreadable, not a regular file).
  HRESULT OpenFile(Pane pane, const QString& path, QString* why = nullptr) const;
  // Reads the device's data folder again. S_OK when every file there was taken; S_FALSE with the
  // refusals in `refusals` (the tables in use stay for those files; the caller tells the person);
  // RPC_E_CALL_REJECTED while a dialog of the device is open.
  HRESULT ReloadData(QString* refusals = nullptr) const;
  // Which data file of each kind the device uses, a line each.
  QString DataFiles() const;
  // The data files refused when the folder was last read, a line each; empty when none was.
  QString DataRefusals() const;

 signals:
  // The client now asks a control.
  void attachedToDevice();
  // The screen's or the status line's text changed.
  void screenChanged();
  // A pane opened `path` and shows it: chosen in its dialog, dropped, or given by a caller.
  void fileOpened(orvane::Pane pane, const QString& path);

 private:
  class EventSink;

  // The member's text; empty when it gives none.
  QString Text(int dispId) const;
  bool Yes(int dispId) const;
  void Detach();

  com::IDispatchValue* m_value = nullptr;
  com::IEventSource* m_events = nullptr;
  EventSink* m_sink = nullptr;
  uint32_t m_cookie = 0;
};

}  // namespace orvane
