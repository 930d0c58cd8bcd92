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
  m_tabs = new QTabWidget(this);
  m_page = new COrvanePropPage;
  m_tabs->addTab(m_page, COrvanePropPage::Caption());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_cancel = buttons->button(QDialogButtonBox::Cancel);
  m_apply = buttons->button(QDialogButtonBox::Apply);
  connect(m_ok, &QPushButton::clicked, this, [this] {
    m_page->Apply();
    accept();
  });
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_apply, &QPushButton::clicked, this, [this] { m_page->Apply(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int ShowControlProperties(QWidget* control) {
  ControlPropertySheet sheet(control);
  return sheet.exec();
}

}  // namespace orvane::varnock
