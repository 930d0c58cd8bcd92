/*
 * Fills the About box once, in the constructor, as a two-column grid: the icon on the left, the
 * text rows on the right and a Close button below them. The voice template line is worked out here
 * by asking ChooseTemplates, while the data files and the bus name arrive as finished text. The
 * box therefore shows the state at its construction and does not follow later changes.
 */
#include "host/about_dlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <string>

#include "host/keyboard_map.h"
#include "host/product.h"
#include "voice/active_templates.h"

namespace orvane {
namespace {

// Wide enough for a data folder's path under a home folder on one line.
constexpr int kDataFilesWidth = 560;

}  // namespace

CTrovikAboutDlg::CTrovikAboutDlg(const QString& busName, const QString& dataFiles, QWidget* parent)
    : QDialog(parent) {
  const QString product = QLatin1String(kProductName);
  setWindowTitle(tr("About %1").arg(product));
  auto* layout = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/host/trovik.svg")).pixmap(32, 32));
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(new QLabel(tr("%1 %2").arg(product, QLatin1String(kProductVersion)), this), 0, 1);
  layout->addWidget(
      new QLabel(tr("A workbench for text entry, face detection and voice commands on a small handheld device."),
                 this),
      1, 1);
  // Named here rather than by TemplateTableName, whose words are English only.
  const ActiveTemplates active = ChooseTemplates(ProcessUserDataEnvironment());
  // The path is in the system's file name encoding, so decodeName turns it into text; the built-in
  // table has no path to show.
  const QString templates = active.source == TemplateSource::kUser
                                ? tr("your own voice templates (%1)").arg(QFile::decodeName(active.path.c_str()))
                                : tr("the built-in voice templates");
  auto* table = new QLabel(tr("Voice templates: %1").arg(templates), this);
  layout->addWidget(table, 2, 1);
  // Trimmed because a newline after the last file would show as an empty line.
  auto* data = new QLabel(tr("Data files in use:\n%1").arg(dataFiles.trimmed()), this);
  data->setObjectName(QStringLiteral("DataFiles"));
  data->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Paths and refusals can be long: they wrap rather than widen the box past the screen.
  data->setWordWrap(true);
  // A wrapping label has no natural width of its own, and the person cannot widen a fixed-size
  // box, so the width is set here.
  data->setMinimumWidth(kDataFilesWidth);
  layout->addWidget(data, 3, 1);
  auto* bus = new QLabel(busName.isEmpty() ? tr("Not on the session bus") : tr("On the session bus as %1").arg(busName),
                         this);
  bus->setObjectName(QStringLiteral("BusName"));
  bus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(bus, 4, 1);
  auto* keys = new QLabel(tr("The keyboard types on the device:\n%1").arg(KeyboardMapText()), this);
  keys->setObjectName(QStringLiteral("KeyboardMap"));
  layout->addWidget(keys, 5, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Rows 0 to 5 are filled by now, so rowCount() is 6 and the buttons land below them; a row added
  // above moves them down by itself.
  layout->addWidget(buttons, layout->rowCount(), 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvane
