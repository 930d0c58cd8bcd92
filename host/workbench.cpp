#include "host/workbench.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "host/dropped_file.h"
#include "host/page_bridge.h"
#include "textentry/key_script.h"
#include "widgetkit/user_prompts.h"

namespace orvane {
namespace {

// The device is the page's first control.
constexpr int kDeviceIndex = 0;
// A replayed key shows pressed for this share of the pace, and never longer than a click would.
constexpr int kLightPercent = 60;
constexpr int kLongestLightMs = 200;

const std::vector<FileFilter>& ScriptFilters() {
  static const std::vector<FileFilter> kFilters = {{QStringLiteral("Key scripts"), QStringLiteral("*.keys")},
                                                   {QStringLiteral("All files"), QStringLiteral("*")}};
  return kFilters;
}

// Answers the next file prompt with the dropped file, as if the person had chosen it there; every
// other question goes on to whoever answered before.
class AnswerOnce : public UserPrompts {
 public:
  explicit AnswerOnce(const QString& path) : m_previous(detail::CurrentPrompts()), m_path(path) { SetPrompts(this); }
  ~AnswerOnce() override { SetPrompts(m_previous); }

  bool OpenFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path) override {
    if (m_path.isEmpty()) return Before().OpenFile(parent, filters, path);
    *path = std::exchange(m_path, QString());
    return true;
  }
  bool SaveFile(QWidget* parent, const std::vector<FileFilter>& filters, QString* path, int* filterIndex) override {
    return Before().SaveFile(parent, filters, path, filterIndex);
  }
  void Message(QWidget* parent, const QString& text) override { Before().Message(parent, text); }
  bool Ask(QWidget* parent, const QString& text) override { return Before().Ask(parent, text); }

 private:
  UserPrompts& Before() { return m_previous ? *m_previous : QtPrompts(); }

  UserPrompts* m_previous;
  QString m_path;
};

// Where to write, with the script's suffix added when the person typed none; empty when cancelled
// or when the person would rather not replace the file.
QString ChooseFileToWrite(QWidget* parent, const std::vector<FileFilter>& filters, const QString& suffix) {
  QString path;
  int filterIndex = 0;
  if (!Prompts().SaveFile(parent, filters, &path, &filterIndex)) return QString();
  if (filterIndex == 0 && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  if (QFileInfo::exists(path) &&
      !Prompts().Ask(parent, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
    return QString();
  return path;
}

}  // namespace

Workbench::Workbench(QWidget* window, QWebEngineView* view, PageBridge* bridge)
    : QObject(window),
      m_window(window),
      m_view(view),
      m_bridge(bridge),
      m_player([this](const std::string& key) {
        LightKey(key, m_lightMs);
        m_bridge->SendDeviceKey(QString::fromStdString(key));
      }) {
  connect(m_bridge, &PageBridge::keySent, this, [this](const QString& key) { m_recorder.Add(key.toStdString()); });
  // Drops are taken before the browser view sees them: it would open the file as a page.
  m_window->setAcceptDrops(true);
  qApp->installEventFilter(this);
}

Workbench::~Workbench() { qApp->removeEventFilter(this); }

void Workbench::AddActions(QMenu* menu) {
  menu->addSeparator();
  if (m_recorder.recording())
    menu->addAction(QStringLiteral("Stop &recording"), this, &Workbench::StopRecording);
  else
    menu->addAction(QStringLiteral("&Record keys…"), this, &Workbench::ChooseRecording);
  if (m_player.playing())
    menu->addAction(QStringLiteral("Stop re&playing"), &m_player, &KeyPlayer::Stop);
  else
    menu->addAction(QStringLiteral("Re&play keys…"), this, &Workbench::ChooseReplay);
  menu->addAction(QStringLiteral("&Save screenshot…"), this, &Workbench::ChooseScreenshot);
  menu->addAction(QStringLiteral("Copy screen &text"), this, &Workbench::CopyScreenText);
}

bool Workbench::StartRecording(const QString& path) {
  if (m_recorder.Start(QFile::encodeName(path).toStdString())) return true;
  Prompts().Message(m_window, QStringLiteral("Cannot write the key script %1.").arg(path));
  return false;
}

void Workbench::StopRecording() { m_recorder.Stop(); }

bool Workbench::Replay(const QString& path, int intervalMs) {
  std::vector<std::string> keys;
  KeyScriptError error;
  if (!ReadKeyScript(QFile::encodeName(path).toStdString(), keys, error)) {
    const QString why = QString::fromStdString(error.message);
    Prompts().Message(m_window, error.line == 0 ? QStringLiteral("Cannot read the key script %1.").arg(why)
                                                : QStringLiteral("%1, line %2: %3")
                                                      .arg(QFileInfo(path).fileName())
                                                      .arg(error.line)
                                                      .arg(why));
    return false;
  }
  m_lightMs = std::min(intervalMs * kLightPercent / 100, kLongestLightMs);
  m_player.Play(std::move(keys), intervalMs);
  return true;
}

QImage Workbench::GrabWindow() const {
  // The window is shaped like the device: what lies outside its outline is not part of it.
  QImage shot(m_window->size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  QPainter painter(&shot);
  if (!m_window->mask().isEmpty()) painter.setClipRegion(m_window->mask());
  painter.drawPixmap(0, 0, m_window->grab());
  return shot;
}

QString Workbench::ScreenText() const {
  QWidget* device = m_bridge->ControlWidget(kDeviceIndex);
  const auto* screen = device ? device->findChild<QPlainTextEdit*>(QStringLiteral("Screen")) : nullptr;
  return screen ? screen->toPlainText() : QString();
}

void Workbench::CopyScreenText() const { QApplication::clipboard()->setText(ScreenText()); }

void Workbench::OpenDroppedFile(const QList<QUrl>& urls) {
  const DroppedFile dropped = ClassifyDrop(urls);
  if (dropped.command == DropCommand::kRefused) {
    Prompts().Message(m_window, dropped.refusal);
    return;
  }
  m_recorder.Note("dropped " + QFile::encodeName(dropped.path).toStdString());
  // The pane asks for its file inside the key's call; the answer is withdrawn when it returns.
  AnswerOnce answer(dropped.path);
  m_bridge->SendDeviceKey(PaneKey(dropped.command));
}

bool Workbench::IsOurs(QObject* watched) const {
  if (watched == m_window->windowHandle()) return true;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == m_window;
}

bool Workbench::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (!IsOurs(watched)) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasUrls()) return false;
  drag->acceptProposedAction();
  if (type == QEvent::Drop) {
    // After the drop completes: the command may show a dialog.
    const QList<QUrl> urls = drag->mimeData()->urls();
    QTimer::singleShot(0, this, [this, urls] { OpenDroppedFile(urls); });
  }
  return true;
}

void Workbench::ChooseRecording() {
  const QString path = ChooseFileToWrite(m_window, ScriptFilters(), QStringLiteral("keys"));
  if (!path.isEmpty()) StartRecording(path);
}

void Workbench::ChooseReplay() {
  QString path;
  if (!Prompts().OpenFile(m_window, ScriptFilters(), &path)) return;
  QStringList paces;
  for (const ReplayPace& pace : kReplayPaces) paces << QString::fromLatin1(pace.label);
  bool chosen = false;
  const QString pace = QInputDialog::getItem(m_window, QStringLiteral("Replay keys"), QStringLiteral("Pace:"), paces,
                                             1, false, &chosen);
  if (!chosen) return;
  Replay(path, kReplayPaces[paces.indexOf(pace)].intervalMs);
}

void Workbench::ChooseScreenshot() {
  static const std::vector<FileFilter> kFilters = {{QStringLiteral("PNG images"), QStringLiteral("*.png")},
                                                   {QStringLiteral("All files"), QStringLiteral("*")}};
  const QString path = ChooseFileToWrite(m_window, kFilters, QStringLiteral("png"));
  if (path.isEmpty()) return;
  if (!GrabWindow().save(path, "PNG"))
    Prompts().Message(m_window, QStringLiteral("Cannot write the screenshot %1.").arg(path));
}

void Workbench::LightKey(const std::string& key, int forMs) {
  if (forMs <= 0) return;
  const QByteArray quoted = QJsonDocument(QJsonArray{QString::fromStdString(key)}).toJson(QJsonDocument::Compact);
  m_view->page()->runJavaScript(
      QStringLiteral("(function (keys, ms) {"
                     "  document.querySelectorAll('[data-key]').forEach(function (b) {"
                     "    if (b.dataset.key !== keys[0]) return;"
                     "    b.classList.add('down');"
                     "    setTimeout(function () { b.classList.remove('down'); }, ms);"
                     "  });"
                     "})(%1, %2)")
          .arg(QString::fromUtf8(quoted))
          .arg(forMs));
}

}  // namespace orvane
