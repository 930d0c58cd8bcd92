#include "host/about_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <string>

#include "host/keyboard_map.h"
#include "host/product.h"
#include "voice/active_templates.h"

namespace orvane {

CTrovikAboutDlg::CTrovikAboutDlg(const QString& busName, QWidget* parent) : QDialog(parent) {
  const QString product = QLatin1String(kProductName);
  setWindowTitle(tr("About %1").arg(product));
  auto* layout = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/host/trovik.svg")).pixmap(32, 32));
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(new QLabel(tr("%1 %2").arg(product, QLatin1String(kProductVersion)), this), 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("A workbench for text entry, face detection and voice "
                                              "commands on a small handheld device."),
                               this),
                    1, 1);
  const std::string templates = TemplateTableName(ChooseTemplates(ProcessUserDataEnvironment()));
  auto* table = new QLabel(QStringLiteral("Voice templates: ") + QString::fromStdString(templates), this);
  layout->addWidget(table, 2, 1);
  auto* bus = new QLabel(busName.isEmpty() ? QStringLiteral("Not on the session bus")
                                           : QStringLiteral("On the session bus as ") + busName,
                         this);
  bus->setObjectName(QStringLiteral("BusName"));
  bus->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(bus, 3, 1);
  auto* keys = new QLabel(QStringLiteral("The keyboard types on the device:\n") + KeyboardMapText(), this);
  keys->setObjectName(QStringLiteral("KeyboardMap"));
  layout->addWidget(keys, 4, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, layout->rowCount(), 0, 1, 2);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace orvane
