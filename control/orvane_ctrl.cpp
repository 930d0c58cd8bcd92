#include "control/orvane_ctrl.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimerEvent>

#include "control/device_fonts.h"
#include "facepane/face_det_pane.h"
#include "voice/voice_pane.h"

namespace orvane {

COrvaneCtrl::COrvaneCtrl(QWidget* parent)
    : QWidget(parent),
      m_fontSmall(DeviceFont(11, {"宋体", "SimSun"})),
      m_fontNormal(DeviceFont(13, {"新宋体", "NSimSun"})),
      m_wndScreen(new CScreen(CScreen::Lines::Multiple, this)),
      m_wndStatus(new CScreen(CScreen::Lines::Single, this)),
      m_wndFacePane(new CFaceDetPane(this)),
      m_wndVoicePane(new CVoicePane(this)),
      m_router(*m_wndScreen, *m_wndStatus, *this) {
  m_wndScreen->setObjectName(QStringLiteral("Screen"));
  m_wndStatus->setObjectName(QStringLiteral("StatusLine"));
  m_wndScreen->setFont(m_fontNormal);
  m_wndStatus->setFont(m_fontNormal);
  m_wndScreen->setGeometry(0, 0, 50, 20);
  m_wndStatus->setGeometry(0, 30, 50, 20);

  m_wndFacePane->setObjectName(QStringLiteral("FacePane"));
  m_wndVoicePane->setObjectName(QStringLiteral("VoicePane"));
  for (CPane* pane : {m_wndFacePane, m_wndVoicePane}) {
    pane->setGeometry(0, 0, 50, 20);
    pane->hide();
    pane->SetTextFont(&m_fontSmall);
    pane->SetStatusWindow(m_wndStatus);
  }
  m_focusTimer = startTimer(kFocusIntervalMs);
  m_router.UpdateStatusLine();
}

COrvaneCtrl::~COrvaneCtrl() = default;

void COrvaneCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int cx = width();
  const int cy = height();
  for (QWidget* w : {static_cast<QWidget*>(m_wndVoicePane), static_cast<QWidget*>(m_wndFacePane),
                     static_cast<QWidget*>(m_wndScreen)})
    w->resize(cx, cy - 17);
  m_wndStatus->setGeometry(0, cy - 14, cx, 14);
  m_nSeparatorY = cy - 16;
}

void COrvaneCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Button));
  painter.drawLine(0, m_nSeparatorY, 1024, m_nSeparatorY);
}

void COrvaneCtrl::timerEvent(QTimerEvent* event) {
  // Keeps the screen's caret visible, but never takes the focus from a pane.
  if (event->timerId() == m_focusTimer && !m_router.state().m_bPaneShown) m_wndScreen->setFocus();
  QWidget::timerEvent(event);
}

bool COrvaneCtrl::IsDetectionRunning() { return m_wndFacePane->IsDetectionRunning(); }

bool COrvaneCtrl::OpenPane(Pane which) {
  CPane* pane = which == Pane::Face ? m_wndFacePane : m_wndVoicePane;
  CPane* other = which == Pane::Face ? m_wndVoicePane : m_wndFacePane;
  if (!pane->RunCommand()) return false;
  pane->show();
  m_wndScreen->hide();
  other->hide();
  return true;
}

void COrvaneCtrl::ShowScreen() {
  m_wndFacePane->hide();
  m_wndVoicePane->hide();
  m_wndScreen->show();
}

void COrvaneCtrl::RequestClose() {
  emit closeRequested();
  QWidget* top = window();
  if (top && top != this) top->close();
}

}  // namespace orvane
