/*
 * Shows the property page in a modal dialog with OK, Cancel and Apply. OK applies the page and
 * closes with Accepted, Cancel closes with Rejected, and Apply leaves the sheet open.
 */
#include "varnock/prop_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "registration/identity.h"
#include "varnock/prop_page.h"

namespace orvane::varnock {

ControlPropertySheet::ControlPropertySheet(QWidget* control) : QDialog(control) {
  setWindowTitle(QStringLiteral("%1 Properties").arg(QString::fromLatin1(registration::kControlTypeName)));
  auto* tabs = new QTabWidget(this);
  m_page = new COrvanePropPage;
  // The page is made without a parent; adding it as a tab gives it one, so it is destroyed with
  // the sheet.
  tabs->addTab(m_page, COrvanePropPage::Caption());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] {
    m_page->Apply();
    accept();
  });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { m_page->Apply(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  // The sheet keeps to its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int ShowControlProperties(QWidget* control) {
  ControlPropertySheet sheet(control);
  return sheet.exec();
}

}  // namespace orvane::varnock
