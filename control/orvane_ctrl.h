// COrvaneCtrl: the simulated device. Its window holds the screen, the status
// line under it and the two panes that can cover the screen; the key router
// behind SendKey drives them. It knows the panes only by their contract: who
// builds the device hands them over with SetPane.
#pragma once

#include <QFont>
#include <QWidget>

#include "widgetkit/pane.h"
#include "control/screen.h"
#include "textentry/device_services.h"
#include "textentry/key_router.h"

namespace orvane {

class COrvaneCtrl : public QWidget, private DeviceServices {
  Q_OBJECT

 public:
  static constexpr int kFocusIntervalMs = 500;
  // Pixel heights of the device's two fonts: the panes' captions and the screen's text.
  static constexpr int kSmallFontPixels = 11;
  static constexpr int kNormalFontPixels = 13;
  // The status line's height and the gap above it, where the separator line runs.
  static constexpr int kStatusHeight = 14;
  static constexpr int kStatusGap = 3;
  // The separator is drawn this long whatever the width; the widget clips it.
  static constexpr int kSeparatorLength = 1024;
  // The sizes above are the device's own, at scale 1.

  explicit COrvaneCtrl(QWidget* parent = nullptr);
  ~COrvaneCtrl() override;

  // Dispatch methods; text is the device's narrow GBK text. False for a key dropped while a
  // detection runs.
  bool SendKey(std::string_view key) { return m_router.SendKey(key); }
  void Print(std::string_view text) { m_wndScreen->SetText(text); }
  // The input tables the next key is matched against (textentry/active_input_tables.h).
  void SetInputTables(std::shared_ptr<const InputTables> tables) { m_router.SetTables(std::move(tables)); }
  // The pane's command on `file` (local 8-bit encoding), as if chosen in its dialog.
  bool OpenFile(Pane which, const std::string& file) { return m_router.OpenFile(which, file); }

  CScreen* screen() const { return m_wndScreen; }
  CScreen* statusLine() const { return m_wndStatus; }
  // Takes the pane over as a child, hidden, writing into the status line. A slot without a pane
  // declines its command.
  void SetPane(Pane which, CPane* pane);
  CPane* facePane() const { return m_wndFacePane; }
  CPane* voicePane() const { return m_wndVoicePane; }
  int separatorY() const { return m_nSeparatorY; }
  // The device drawn at `scale` times its own size, in a widget the host sizes to match: its fonts
  // at that pixel size (drawn anew, not enlarged), the status line, the separator and the screen's
  // margin with them, and the panes' pictures. 1 is the device's own size.
  void SetScale(double scale);
  double scale() const { return m_scale; }
  // One of the device's own lengths at the current scale.
  int Scaled(int devicePixels) const;
  const KeyRouterState& routerState() const { return m_router.state(); }
  // True exactly while the face pane's detection runs: keys are dropped until it ends.
  bool IsDetectionRunning() override;

 signals:
  // The device asked the window holding it to close.
  void closeRequested();
  // A pane's command opened `file` (local 8-bit encoding) and shows it, whoever chose the file.
  void fileOpened(orvane::Pane which, const std::string& file);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Places the screen, the panes, the separator and the status line in the widget's size.
  void LayOut();
  // The separator's thickness: one of the device's pixels.
  int SeparatorWidth() const;
  bool OpenPane(Pane which, const std::optional<std::string>& file) override;
  void ShowScreen() override;
  void RequestClose() override;

  QFont m_fontSmall;
  QFont m_fontNormal;
  CScreen* m_wndScreen;
  CScreen* m_wndStatus;
  CPane* m_wndFacePane = nullptr;
  CPane* m_wndVoicePane = nullptr;
  int m_nSeparatorY = 0;
  double m_scale = 1.0;
  KeyRouter m_router;
  int m_focusTimer = 0;
};

}  // namespace orvane
