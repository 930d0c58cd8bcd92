#include "host/trovik_dlg.h"

#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QUrl>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QShortcut>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cmath>
#include <iterator>

#include "host/about_dlg.h"
#include "host/device_bus.h"
#include "host/device_outline.h"
#include "host/keyboard_map.h"
#include "host/page_bridge.h"
#include "host/product.h"
#include "host/startup_marks.h"
#include "host/workbench.h"
#include "host/voice_training_dialog.h"
#include "host/window_scale.h"
#include "registration/identity.h"
#include "registration/server_lookup.h"
#include "widgetkit/screen_area.h"

// The host's resources live in a static library: they must be pulled in by name.
static void InitHostResources() { Q_INIT_RESOURCE(host); }

namespace orvane {
namespace {

// The device page's background (htmls/main.htm).
constexpr QColor kDeviceBodyColour(0x1d, 0x23, 0x2c);

QString ReadResource(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

CTrovikDlg::CTrovikDlg(const QString& page, QWidget* parent)
    : CTrovikDlg(
          page, [](const com::Guid& clsid) { return registration::FindInprocServer(clsid).value_or(std::string()); },
          parent) {}

CTrovikDlg::CTrovikDlg(const QString& page, PageBridge::ServerLookup lookup, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_scale(new WindowScale(this)),
      m_background(new QWidget(this)),
      m_view(new QWebEngineView(this)),
      m_channel(new QWebChannel(this)),
      m_bridge(new PageBridge(m_view, std::move(lookup), this)),
      m_workbench(new Workbench(this, m_view, m_bridge)),
      m_bus(new DeviceBus(m_bridge, m_workbench, this)) {
  InitHostResources();
  m_hIcon = QIcon(QStringLiteral(":/host/trovik.svg"));
  setWindowIcon(m_hIcon);
  UpdateTitle();

  // The window shows the page's own background until the page's first frame, not a white outline:
  // behind the view, and in the view. A sibling of the view, so the control keeps its palette.
  QPalette palette = m_background->palette();
  palette.setColor(QPalette::Window, kDeviceBodyColour);
  m_background->setPalette(palette);
  m_background->setAutoFillBackground(true);
  m_background->lower();
  m_view->page()->setBackgroundColor(kDeviceBodyColour);
  ApplyScale();
  connect(m_scale, &WindowScale::changed, this, &CTrovikDlg::ApplyScale);
  m_channel->registerObject(QStringLiteral("trovikHost"), m_bridge);
  m_view->page()->setWebChannel(m_channel);

  QWebEngineScript script;
  script.setName(QStringLiteral("orvane-page-bridge"));
  // Injected as the document is made: the channel to the host comes up while the page loads.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n') +
                       ReadResource(QStringLiteral(":/host/page_bridge.js")));
  m_view->page()->scripts().insert(script);

  connect(m_bridge, &PageBridge::cancelRequested, this, &QDialog::reject);
  connect(m_view, &QWebEngineView::loadFinished, this, &CTrovikDlg::pageLoaded);
  MarkViewStartup(m_view);
  connect(m_workbench, &Workbench::activityChanged, this, &CTrovikDlg::UpdateTitle);

  OfferWindowMenu();
  OfferScaleKeys();
  qApp->installEventFilter(this);

  // The device's control is made while the page loads, not after the page asks for it.
  connect(
      m_view, &QWebEngineView::loadStarted, m_bridge, [this] { m_bridge->Prepare(registration::CLSID_OrvaneCtrl); },
      Qt::SingleShotConnection);
  m_view->load(QUrl::fromLocalFile(page));
}

CTrovikDlg::~CTrovikDlg() = default;

void CTrovikDlg::keyPressEvent(QKeyEvent* event) {
  // Neither Enter nor Esc ends the device window, whatever it shows (Esc is what people press to
  // dismiss things): it closes with the device's close key, the window's close button or the menu.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

bool CTrovikDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // Whichever widget of this window has the focus (the page, the device's screen); other windows
  // (a message, the image box) keep their keys.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && (modifiers & ~Qt::ShiftModifier) == 0)) {
    ShowWindowMenu(KeyboardMenuPoint());
    return true;
  }
  if (!IsDeviceKeyboardKey(key->key(), key->modifiers())) return false;
  // Enter and the arrows depend on what the device is doing: asked of it, as any host would.
  for (const QString& deviceKey : DeviceKeysFor(key->key(), key->modifiers(), m_bridge->device()->InputState()))
    m_bridge->SendDeviceKey(deviceKey);
  return true;
}

void CTrovikDlg::OfferWindowMenu() {
  // A frameless window has no system menu of its own, and under a window manager Alt+Space is
  // the manager's: a right click and F10 or the Menu key (eventFilter) open ours as well.
  auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
  menuKey->setContext(Qt::WindowShortcut);
  connect(menuKey, &QShortcut::activated, this, [this] { ShowWindowMenu(KeyboardMenuPoint()); });
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowWindowMenu(m_view->mapToGlobal(at)); });
  // On the device's screen and status line: the control leaves the request to its holder.
  connect(m_bridge, &PageBridge::contextMenuRequested, this, &CTrovikDlg::ShowWindowMenu);
}

void CTrovikDlg::OfferScaleKeys() {
  // Ctrl+= is Ctrl+plus without the Shift most keyboards need for +.
  const struct {
    QKeySequence keys;
    void (WindowScale::*change)();
  } kKeys[] = {{QKeySequence::ZoomIn, &WindowScale::Larger},
               {QKeySequence(Qt::CTRL | Qt::Key_Equal), &WindowScale::Larger},
               {QKeySequence::ZoomOut, &WindowScale::Smaller}};
  for (const auto& key : kKeys) {
    auto* shortcut = new QShortcut(key.keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, m_scale, key.change);
  }
  auto* normal = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
  normal->setContext(Qt::WindowShortcut);
  connect(normal, &QShortcut::activated, m_scale, [this] { m_scale->Set(WindowScale::kNormalPercent); });
}

void CTrovikDlg::ApplyScale() {
  const double factor = m_scale->factor();
  const QSize size(static_cast<int>(std::lround(kWidth * factor)), static_cast<int>(std::lround(kHeight * factor)));
  setFixedSize(size);
  setMask(DeviceOutlineRegion(factor));
  m_background->setGeometry(QRect(QPoint(0, 0), size));
  m_view->setGeometry(QRect(QPoint(0, 0), size));
  m_view->setZoomFactor(factor);
  m_bridge->ZoomChanged();
  // Grown where it stands, and brought back onto the screen as far as it fits.
  if (isVisible()) move(KeptOnArea(pos(), size, AvailableArea(this)));
}

void CTrovikDlg::UpdateTitle() {
  const QString activity = m_workbench->Activity();
  const QString title = QString::fromLatin1(kTitle);
  setWindowTitle(activity.isEmpty() ? title : tr("%1 – %2").arg(title, activity));
}

void CTrovikDlg::FillScaleMenu(QMenu* menu) {
  QAction* larger = menu->addAction(tr("&Larger"), m_scale, &WindowScale::Larger);
  larger->setShortcut(QKeySequence::ZoomIn);
  larger->setEnabled(m_scale->percent() != WindowScale::kPercents[std::size(WindowScale::kPercents) - 1]);
  QAction* smaller = menu->addAction(tr("&Smaller"), m_scale, &WindowScale::Smaller);
  smaller->setShortcut(QKeySequence::ZoomOut);
  smaller->setEnabled(m_scale->percent() != WindowScale::kPercents[0]);
  menu->addSeparator();
  auto* choices = new QActionGroup(menu);
  // A letter each.
  const struct {
    int percent;
    const char* text;
  } kChoices[] = {{100, QT_TR_NOOP("&100 %")}, {150, QT_TR_NOOP("1&50 %")}, {200, QT_TR_NOOP("&200 %")},
                  {300, QT_TR_NOOP("&300 %")}};
  static_assert(std::size(kChoices) == std::size(WindowScale::kPercents));
  for (const auto& entry : kChoices) {
    // Named apart: clang before 16 cannot capture a structured binding.
    const int percent = entry.percent;
    QAction* choice = menu->addAction(tr(entry.text), m_scale, [this, percent] { m_scale->Set(percent); });
    choice->setCheckable(true);
    choice->setChecked(percent == m_scale->percent());
    choice->setActionGroup(choices);
    if (percent == WindowScale::kNormalPercent) choice->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  }
  for (QAction* action : menu->actions()) action->setShortcutVisibleInContextMenu(true);
}

void CTrovikDlg::FillWindowMenu(QMenu* menu) {
  menu->addAction(tr("&About %1…").arg(QLatin1String(kProductName)), this, &CTrovikDlg::ShowAbout);
  menu->addAction(tr("Device &Properties…"), m_bridge, &PageBridge::ShowProperties);
  menu->addAction(tr("Train my &voice…"), this, [this] { VoiceTrainingDialog::Run(this); });
  m_workbench->AddActions(menu);
  menu->addSeparator();
  FillScaleMenu(menu->addMenu(tr("&Window scale")));
  menu->addSeparator();
  menu->addAction(tr("&Close"), this, &QDialog::reject);
}

void CTrovikDlg::ShowWindowMenu(const QPoint& at) {
  QMenu menu(this);
  FillWindowMenu(&menu);
  menu.exec(at);
}

QPoint CTrovikDlg::KeyboardMenuPoint() const {
  const QPoint device(kDeviceOutline[13].left + 8, kDeviceOutline[0].top + 8);
  return mapToGlobal((QPointF(device) * m_scale->factor()).toPoint());
}

void CTrovikDlg::ShowAbout() {
  CTrovikAboutDlg about(m_bus->serviceName(), m_bridge->device()->DataFiles(), this);
  about.exec();
}

}  // namespace orvane
