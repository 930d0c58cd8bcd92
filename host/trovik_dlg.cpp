#include "host/trovik_dlg.h"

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

#include "host/about_dlg.h"
#include "host/device_bus.h"
#include "host/device_outline.h"
#include "host/keyboard_map.h"
#include "host/page_bridge.h"
#include "host/startup_marks.h"
#include "host/workbench.h"
#include "host/voice_training_dialog.h"
#include "registration/identity.h"
#include "registration/server_lookup.h"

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
      m_view(new QWebEngineView(this)),
      m_channel(new QWebChannel(this)),
      m_bridge(new PageBridge(m_view, std::move(lookup), this)),
      m_workbench(new Workbench(this, m_view, m_bridge)),
      m_bus(new DeviceBus(m_bridge, m_workbench, this)) {
  InitHostResources();
  m_hIcon = QIcon(QStringLiteral(":/host/trovik.svg"));
  setWindowIcon(m_hIcon);
  setFixedSize(kWidth, kHeight);
  setMask(DeviceOutlineRegion());
  setWindowTitle(QStringLiteral("Orvane Keys"));

  // The window shows the page's own background until the page's first frame, not a white outline:
  // behind the view, and in the view. A sibling of the view, so the control keeps its palette.
  auto* background = new QWidget(this);
  QPalette palette = background->palette();
  palette.setColor(QPalette::Window, kDeviceBodyColour);
  background->setPalette(palette);
  background->setAutoFillBackground(true);
  background->setGeometry(0, 0, kWidth, kHeight);
  background->lower();
  m_view->page()->setBackgroundColor(kDeviceBodyColour);
  m_view->setGeometry(0, 0, kWidth, kHeight);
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

  OfferWindowMenu();
  qApp->installEventFilter(this);

  // The device's control is made while the page loads, not after the page asks for it.
  connect(
      m_view, &QWebEngineView::loadStarted, m_bridge, [this] { m_bridge->Prepare(registration::CLSID_OrvaneCtrl); },
      Qt::SingleShotConnection);
  m_view->load(QUrl::fromLocalFile(page));
}

CTrovikDlg::~CTrovikDlg() = default;

void CTrovikDlg::keyPressEvent(QKeyEvent* event) {
  // Enter must not end the device window; Esc does, as Cancel.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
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
  if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
    reject();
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
}

void CTrovikDlg::FillWindowMenu(QMenu* menu) {
  menu->addAction(QStringLiteral("&About Orvane Keys Sim..."), this, &CTrovikDlg::ShowAbout);
  menu->addAction(QStringLiteral("Device &Properties..."), m_bridge, &PageBridge::ShowProperties);
  menu->addAction(QStringLiteral("&Train my voice..."), this, [this] { VoiceTrainingDialog::Run(this); });
  m_workbench->AddActions(menu);
  menu->addSeparator();
  menu->addAction(QStringLiteral("&Close"), this, &QDialog::reject);
}

void CTrovikDlg::ShowWindowMenu(const QPoint& at) {
  QMenu menu(this);
  FillWindowMenu(&menu);
  menu.exec(at);
}

QPoint CTrovikDlg::KeyboardMenuPoint() const {
  return mapToGlobal(QPoint(kDeviceOutline[13].left + 8, kDeviceOutline[0].top + 8));
}

void CTrovikDlg::ShowAbout() {
  CTrovikAboutDlg about(m_bus->serviceName(), m_bridge->device()->DataFiles(), this);
  about.exec();
}

}  // namespace orvane
