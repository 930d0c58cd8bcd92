#include "control/orvane_ctrl.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "control/device_fonts.h"

namespace orvane {
namespace {

constexpr QRect kFirstScreenRect(0, 0, 50, 20);
constexpr QRect kFirstStatusRect(0, 30, 50, 20);

}  // namespace

COrvaneCtrl::COrvaneCtrl(QWidget* parent)
    : QWidget(parent),
      m_fontSmall(DeviceFont(kSmallFontPixels, {"宋体", "SimSun"})),
      m_fontNormal(DeviceFont(kNormalFontPixels, {"新宋体", "NSimSun"})),
      m_wndScreen(new CScreen(CScreen::Lines::kMultiple, this)),
      m_wndStatus(new CScreen(CScreen::Lines::kSingle, this)),
      m_router(*m_wndScreen, *m_wndStatus, *this) {
  m_wndScreen->setObjectName(QStringLiteral("Screen"));
  m_wndStatus->setObjectName(QStringLiteral("StatusLine"));
  m_wndScreen->setFont(m_fontNormal);
  m_wndStatus->setFont(m_fontNormal);
  // Placeholders until the first resize lays the device out.
  m_wndScreen->setGeometry(kFirstScreenRect);
  m_wndStatus->setGeometry(kFirstStatusRect);
  m_focusTimer = startTimer(kFocusIntervalMs);
  m_router.UpdateStatusLine();
}

COrvaneCtrl::~COrvaneCtrl() = default;

void COrvaneCtrl::SetPane(Pane which, CPane* pane) {
  CPane*& slot = which == Pane::kFace ? m_wndFacePane : m_wndVoicePane;
  delete slot;
  slot = pane;
  if (!pane) return;
  pane->setParent(this);
  pane->setObjectName(which == Pane::kFace ? QStringLiteral("FacePane") : QStringLiteral("VoicePane"));
  pane->setGeometry(0, 0, width(), height() - Scaled(kStatusHeight) - Scaled(kStatusGap));
  pane->hide();
  pane->SetTextFont(&m_fontSmall);
  pane->SetStatusWindow(m_wndStatus);
  pane->SetScale(m_scale);
}

int COrvaneCtrl::Scaled(int devicePixels) const { return static_cast<int>(std::lround(devicePixels * m_scale)); }

void COrvaneCtrl::SetScale(double scale) {
  if (scale <= 0 || scale == m_scale) return;
  m_scale = scale;
  // The screen's font anew at the larger pixel size; the panes draw their captions in the device's
  // own size on a scaled painter.
  m_fontNormal.setPixelSize(Scaled(kNormalFontPixels));
  for (CScreen* text : {m_wndScreen, m_wndStatus}) {
    text->setFont(m_fontNormal);
    text->SetScale(scale);
  }
  for (CPane* pane : {m_wndFacePane, m_wndVoicePane})
    if (pane) pane->SetScale(scale);
  LayOut();
  update();
}

void COrvaneCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void COrvaneCtrl::LayOut() {
  const int cx = width();
  const int cy = height();
  const int statusHeight = Scaled(kStatusHeight);
  const int gap = Scaled(kStatusGap);
  for (QWidget* w : {static_cast<QWidget*>(m_wndVoicePane), static_cast<QWidget*>(m_wndFacePane),
                     static_cast<QWidget*>(m_wndScreen)})
    if (w) w->resize(cx, cy - statusHeight - gap);
  m_wndStatus->setGeometry(0, cy - statusHeight, cx, statusHeight);
  // The separator runs in the middle of the gap.
  m_nSeparatorY = cy - statusHeight - gap + SeparatorWidth();
}

int COrvaneCtrl::SeparatorWidth() const { return std::max(1, Scaled(1)); }

void COrvaneCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().color(QPalette::Button));
  painter.fillRect(0, m_nSeparatorY, Scaled(kSeparatorLength), SeparatorWidth(), palette().color(QPalette::WindowText));
}

void COrvaneCtrl::timerEvent(QTimerEvent* event) {
  // Keeps the screen's caret visible, but never takes the focus from a pane.
  if (event->timerId() == m_focusTimer && !m_router.state().m_bPaneShown) m_wndScreen->setFocus();
  QWidget::timerEvent(event);
}

bool COrvaneCtrl::IsDetectionRunning() { return m_wndFacePane && m_wndFacePane->IsDetectionRunning(); }

bool COrvaneCtrl::OpenPane(Pane which, const std::optional<std::string>& file) {
  CPane* pane = which == Pane::kFace ? m_wndFacePane : m_wndVoicePane;
  // A pane's picture belongs to its last command: the screen stands while this one asks, so a
  // refused or cancelled command leaves no earlier result on view.
  ShowScreen();
  if (!pane || !pane->RunCommand(file)) return false;
  pane->show();
  m_wndScreen->hide();
  emit fileOpened(which, pane->openedFile());
  return true;
}

void COrvaneCtrl::ShowScreen() {
  for (CPane* pane : {m_wndFacePane, m_wndVoicePane})
    if (pane) pane->hide();
  m_wndScreen->show();
}

void COrvaneCtrl::RequestClose() {
  emit closeRequested();
  QWidget* top = window();
  if (top && top != this) top->close();
}

}  // namespace orvane
