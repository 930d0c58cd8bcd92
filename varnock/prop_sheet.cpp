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
  tabs_ = new QTabWidget(this);
  page_ = new COrvanePropPage;
  tabs_->addTab(page_, COrvanePropPage::Caption());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  apply_ = buttons->button(QDialogButtonBox::Apply);
  connect(ok_, &QPushButton::clicked, this, [this] {
    page_->Apply();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { page_->Apply(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int ShowControlProperties(QWidget* control) {
  ControlPropertySheet sheet(control);
  return sheet.exec();
}

}  // namespace orvane::varnock
