/*
 * Adds key recording, replay, screenshots, screen text and file drops to the device window.
 * Signals from the bridge and the device feed the recorder, while the player works the other way,
 * turning script steps into keys sent over the bridge or files opened on the device. Dropped files
 * and replayed ones meet in OpenFile, which reports what the device refuses. Messages that arise
 * during a device call or signal go through Tell, which posts them, so the caller is not held up
 * by a dialog. Drops are caught by a filter on the whole application, in place from construction
 * to destruction.
 */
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
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "host/dropped_file.h"
#include "host/page_bridge.h"
#include "host/trovik_text.h"
#include "textentry/device_keys.h"
#include "textentry/key_script.h"
#include "widgetkit/user_prompts.h"

namespace orvane {
namespace {

// A replayed key shows pressed for this share of the pace, and never longer than a click would.
constexpr int kLightPercent = 60;
constexpr int kLongestLightMs = 200;

// The first entry must stay the script type: ChooseFileToWrite adds the suffix only for filter 0.
// The list is built on first use, so tr is not called before the program has started.
const std::vector<FileFilter>& ScriptFilters() {
  static const std::vector<FileFilter> kFilters = {{Workbench::tr("Key scripts"), QStringLiteral("*.keys")},
                                                   {Workbench::tr("All files"), QStringLiteral("*")}};
  return kFilters;
}

// Where to write, with the script's suffix added when the person typed none; empty when cancelled
// or when the person would rather not replace the file.
QString ChooseFileToWrite(QWidget* parent, const std::vector<FileFilter>& filters, const QString& suffix) {
  QString path;
  int filterIndex = 0;
  if (!Prompts().SaveFile(parent, filters, &path, &filterIndex)) return QString();
  // Typing "morning" under the first filter gives morning.keys, while "morning.txt" is kept as
  // typed, as is any name under "All files".
  if (filterIndex == 0 && QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  // Asked here, after the suffix is settled, because the file that would be replaced may not be
  // the name the person typed.
  if (QFileInfo::exists(path) &&
      !Prompts().Ask(parent, Workbench::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
    return QString();
  return path;
}

}  // namespace

// The window owns this object as its parent. The player gets two callables: one carries out a
// step, the other answers whether the device is free of a running detection.
Workbench::Workbench(QWidget* window, QWebEngineView* view, PageBridge* bridge)
    : QObject(window),
      m_window(window),
      m_view(view),
      m_bridge(bridge),
      m_player([this](const KeyStep& step) { PlayStep(step); },
               [this] { return !m_bridge->device()->DetectionRunning(); }) {
  // The recording holds what the device took: each key it took, and each file its panes opened. A
  // file chosen in a pane's dialog comes with the pane key that asked for it, as one line.
  connect(m_bridge, &PageBridge::keySent, this, [this](const QString& key, const QString& chosenFile) {
    // Both conditions are needed for a file line: a pane key that comes without a file is recorded
    // as a plain key.
    const std::optional<Pane> pane = PaneOfKey(key.toStdString());
    if (pane && !chosenFile.isEmpty())
      m_recorder.AddFile(*pane, QFile::encodeName(chosenFile).toStdString());
    else
      m_recorder.Add(key.toStdString());
  });
  connect(m_bridge->device(), &DeviceClient::fileOpened, this, [this](Pane pane, const QString& path) {
    // A file opened while the bridge is sending a key belongs to that key, and the keySent handler
    // above records the two as one line; adding it here as well would record it twice.
    if (!m_bridge->sendingKey()) m_recorder.AddFile(pane, QFile::encodeName(path).toStdString());
    ShowFileNote();
  });
  // The data files the device refused as it started: the built-in ones answer for them.
  connect(m_bridge->device(), &DeviceClient::attachedToDevice, this, [this] {
    const QString refused = m_bridge->device()->DataRefusals();
    if (!refused.isEmpty())
      Tell(tr("Refused from the data folder (the built-in files answer for them):\n%1").arg(refused));
  });
  connect(&m_player, &KeyPlayer::finished, this, &Workbench::activityChanged);
  // Drops are taken before the browser view sees them: it would open the file as a page.
  m_window->setAcceptDrops(true);
  // Set on the application because drag events go to whichever window or child widget is under the
  // pointer, the browser view included; a filter on the window alone would miss those.
  qApp->installEventFilter(this);
}

// Removed by hand so that the filter is gone before the members are destroyed; QObject's own
// clean-up comes only after that.
Workbench::~Workbench() { qApp->removeEventFilter(this); }

// The entries are fixed from the state at this moment, so the menu has to be filled afresh each
// time it is shown.
void Workbench::AddActions(QMenu* menu) {
  menu->addSeparator();
  // While it lasts, the entry says what is being recorded or replayed, ticked.
  const auto ongoing = [](QAction* action) {
    action->setCheckable(true);
    action->setChecked(true);
  };
  if (m_recorder.recording())
    ongoing(menu->addAction(
        tr("Stop &recording keys to %1").arg(RecordingName()), this,
        &Workbench::StopRecording));
  else
    menu->addAction(tr("&Record keys…"), this, &Workbench::ChooseRecording);
  if (m_player.playing())
    ongoing(menu->addAction(tr("Stop r&eplaying %1").arg(ReplayName()), &m_player,
                            &KeyPlayer::Stop));
  else
    menu->addAction(tr("R&eplay keys…"), this, &Workbench::ChooseReplay);
  menu->addAction(tr("&Save screenshot…"), this, &Workbench::ChooseScreenshot);
  menu->addAction(tr("Copy screen te&xt"), this, &Workbench::CopyScreenText);
  menu->addAction(tr("Reload &data"), this, &Workbench::ReloadData);
}

// The recorder keeps the path as file name bytes, and decodeName undoes the encodeName of
// StartRecording.
QString Workbench::RecordingName() const {
  return QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_recorder.path()))).fileName();
}

QString Workbench::ReplayName() const { return QFileInfo(m_replayPath).fileName(); }

// Recording and replaying can go on together, and then both are named with a comma between; the
// text is empty when neither runs.
QString Workbench::Activity() const {
  QStringList doing;
  if (m_recorder.recording()) doing << tr("recording keys to %1").arg(RecordingName());
  if (m_player.playing()) doing << tr("replaying %1").arg(ReplayName());
  return doing.join(tr(", "));
}

bool Workbench::StartRecording(const QString& path) {
  if (m_recorder.Start(QFile::encodeName(path).toStdString())) {
    emit activityChanged();
    return true;
  }
  Prompts().Message(m_window, tr("Cannot write the key script %1.").arg(path));
  return false;
}

void Workbench::StopRecording() {
  // Without a recording there is no change to announce, so activityChanged is not emitted.
  if (!m_recorder.recording()) return;
  m_recorder.Stop();
  emit activityChanged();
}

bool Workbench::Replay(const QString& path, int intervalMs) {
  std::vector<KeyStep> steps;
  KeyScriptError error;
  // The whole script is read before anything is played, so a mistake on its last line means that
  // no key is sent, and a replay already running is not disturbed.
  if (!ReadKeyScript(QFile::encodeName(path).toStdString(), steps, error)) {
    const QString why = QString::fromStdString(error.message);
    Prompts().Message(m_window, error.line == 0 ? tr("Cannot read the key script %1.").arg(why)
                                                : tr("%1, line %2: %3")
                                                      .arg(QFileInfo(path).fileName())
                                                      .arg(error.line)
                                                      .arg(why));
    return false;
  }
  // A pace of 250 ms lights the key for 150 ms; 500 ms would give 300 and is held to 200; a pace
  // of 0 gives 0, which LightKey skips. It is set before Play because PlayStep reads it.
  m_lightMs = std::min(intervalMs * kLightPercent / 100, kLongestLightMs);
  m_replayPath = path;
  m_player.Play(std::move(steps), intervalMs);
  // Asked again after Play, so that a replay that is not running by then is not announced as
  // begun.
  if (m_player.playing()) emit activityChanged();
  return true;
}

void Workbench::PlayStep(const KeyStep& step) {
  LightKey(step.key, m_lightMs);
  // A step with a file opens it directly and does not send the pane key, which would bring up the
  // pane's dialog and wait for a person to choose.
  const std::optional<Pane> pane = PaneOfKey(step.key);
  if (pane && !step.file.empty())
    OpenFile(*pane, QFile::decodeName(QByteArray::fromStdString(step.file)));
  else
    m_bridge->SendDeviceKey(QString::fromStdString(step.key));
}

QImage Workbench::GrabWindow() const {
  // The window is shaped like the device: what lies outside its outline is not part of it.
  QImage shot(m_window->size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so those outside the outline have to be cleared.
  shot.fill(Qt::transparent);
  QPainter painter(&shot);
  // An empty mask means that the window has no shape of its own; clipping to it would leave the
  // picture blank.
  if (!m_window->mask().isEmpty()) painter.setClipRegion(m_window->mask());
  painter.drawPixmap(0, 0, m_window->grab());
  return shot;
}

// The format is named, so the file is a PNG whatever suffix the person typed.
bool Workbench::SaveScreenshot(const QString& path) const { return GrabWindow().save(path, "PNG"); }

QString Workbench::ScreenText() const {
  // The device keeps CR LF; the desktop's clipboard LF.
  return m_bridge->device()->ScreenText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void Workbench::CopyScreenText() const { QApplication::clipboard()->setText(ScreenText()); }

void Workbench::OpenDroppedFile(const QList<QUrl>& urls) {
  const DroppedFile dropped = ClassifyDrop(urls);
  if (dropped.command == DropCommand::kRefused) {
    Prompts().Message(m_window, dropped.refusal);
    return;
  }
  // With refusals already dealt with, whatever is not a face file goes to the voice pane.
  OpenFile(dropped.command == DropCommand::kFace ? Pane::kFace : Pane::kVoice, dropped.path);
}

void Workbench::OpenFile(Pane pane, const QString& path) {
  QString why;
  const HRESULT hr = m_bridge->device()->OpenFile(pane, path, &why);
  // A busy device is told apart from a refusal because it gets a message of its own. Any other
  // result but S_OK is shown only when it came with a reason.
  if (hr == RPC_E_CALL_REJECTED)
    Tell(tr("The device is busy with a dialog: %1 was not opened.").arg(path));
  else if (hr != S_OK && !why.isEmpty())
    Tell(why);  // the pane's refusal, or the file that cannot be read
}

void Workbench::ReloadData() {
  QString refused;
  // The order of the tests matters: the busy code is itself a failure and must come before Failed,
  // while S_FALSE is a success code that Failed would let through, losing the list of refused
  // files. A full success says nothing.
  const HRESULT hr = m_bridge->device()->ReloadData(&refused);
  if (hr == RPC_E_CALL_REJECTED)
    Tell(tr("The device is busy with a dialog: the data folder was not read again."));
  else if (hr == S_FALSE)
    Tell(tr("Refused from the data folder (what was in use stays for them):\n%1").arg(refused));
  else if (Failed(hr))
    Tell(tr("This device cannot read its data folder again."));
}

void Workbench::ShowFileNote() {
  const QString note = m_bridge->device()->FileNote();
  if (!note.isEmpty()) Tell(note);
}

// With `this` as the timer's context, a message still waiting is dropped if the workbench is
// destroyed first. The text is captured by value, since the caller's string may be gone by then.
void Workbench::Tell(const QString& text) {
  // A message waits for the person: the call that has something to say (a drop, a bus call) is
  // not held by it.
  QTimer::singleShot(0, this, [this, text] { Prompts().Message(m_window, text); });
}

// The same drag can reach the native window handle, which is no QWidget, as well as the widgets in
// it, so both are checked. A dialog is a window of its own and does not match.
bool Workbench::IsOurs(QObject* watched) const {
  if (watched == m_window->windowHandle()) return true;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == m_window;
}

bool Workbench::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // This sees every event in the application, so the cheap test of the type comes first.
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (!IsOurs(watched)) return false;
  // Enter and move events derive from QDropEvent, so one cast serves all three types.
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasUrls()) return false;
  // Enter and move must be accepted too, or the drop itself would not be delivered.
  drag->acceptProposedAction();
  if (type == QEvent::Drop) {
    // After the drop completes: the command may show a dialog.
    const QList<QUrl> urls = drag->mimeData()->urls();
    // The list of URLs is copied out first, because the event and its data are gone when the timer
    // fires.
    QTimer::singleShot(0, this, [this, urls] { OpenDroppedFile(urls); });
  }
  // Ends delivery here, which keeps the drop from the browser view and from being handled a second
  // time further down.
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
  // Filled in the order of kReplayPaces, because the position of the chosen label is used as the
  // index into that table. Labels must differ once translated, as indexOf finds the first match.
  for (const ReplayPace& pace : kReplayPaces) paces << TrovikText::tr(pace.label);
  bool chosen = false;
  // The second pace is selected at first, and the list cannot be edited, so the answer is one of
  // the labels.
  const QString pace = QInputDialog::getItem(m_window, tr("Replay keys"), tr("Pace:"), paces, 1, false, &chosen);
  if (!chosen) return;
  Replay(path, kReplayPaces[paces.indexOf(pace)].intervalMs);
}

void Workbench::ChooseScreenshot() {
  static const std::vector<FileFilter> kFilters = {{tr("PNG images"), QStringLiteral("*.png")},
                                                   {tr("All files"), QStringLiteral("*")}};
  const QString path = ChooseFileToWrite(m_window, kFilters, QStringLiteral("png"));
  if (path.isEmpty()) return;
  if (!SaveScreenshot(path))
    Prompts().Message(m_window, tr("Cannot write the screenshot %1.").arg(path));
}

void Workbench::LightKey(const std::string& key, int forMs) {
  if (forMs <= 0) return;
  // JSON quotes and escapes the key, so that one containing a quote or backslash still makes a
  // valid script. QJsonDocument holds an array or object, not a bare string, hence the array of
  // one and keys[0] below.
  const QByteArray quoted = QJsonDocument(QJsonArray{QString::fromStdString(key)}).toJson(QJsonDocument::Compact);
  // Changes only how the page looks: the class is put on each element whose data-key matches and
  // taken off after `ms`. The key itself is sent separately by PlayStep.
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
