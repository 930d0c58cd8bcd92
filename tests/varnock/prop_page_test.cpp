/*
 * Checks the settings-free property page and the one-tab sheet that hosts it, using real widgets.
 * Page tests read the text, font and geometry of a bare page, while sheet tests find the tabs and
 * buttons by searching child widgets, so they depend on the widget tree. The sheet is driven by
 * clicking its buttons, and snapshots of the control taken before and after show that neither
 * Apply nor OK alters it. A QApplication must be running before the first test.
 */
#include "varnock/prop_page.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "varnock/prop_sheet.h"
#include "widgetkit/dialog_units.h"

namespace orvane::varnock {
namespace {

QLabel* Label(const COrvanePropPage& page) { return page.findChild<QLabel*>(); }
QTabWidget* Tabs(const ControlPropertySheet& sheet) { return sheet.findChild<QTabWidget*>(); }
COrvanePropPage* Page(const ControlPropertySheet& sheet) { return sheet.findChild<COrvanePropPage*>(); }
// Gives null both when the sheet has no button box and when the box lacks that button.
QPushButton* Button(const ControlPropertySheet& sheet, QDialogButtonBox::StandardButton which) {
  auto* box = sheet.findChild<QDialogButtonBox*>();
  return box != nullptr ? box->button(which) : nullptr;
}

TEST(COrvanePropPage, SaysThereAreNoSettingsUnderItsCaption) {
  COrvanePropPage page;
  EXPECT_EQ(COrvanePropPage::Caption(), "Orvane Simulator Dirude");
  ASSERT_NE(Label(page), nullptr);
  EXPECT_EQ(Label(page)->text(), "No settings here");
  // findChildren searches recursively, so a count of 1 means the label is the only widget anywhere
  // in the page, which also makes Label() unambiguous.
  EXPECT_EQ(page.findChildren<QWidget*>().size(), 1);
  EXPECT_TRUE(Label(page)->alignment() & Qt::AlignLeft);
}

TEST(COrvanePropPage, UsesTahomaElseTheSystemSansAtElevenPoints) {
  QFont font = COrvanePropPage::PageFont();
  EXPECT_EQ(font.pointSize(), 11);
  EXPECT_EQ(font.weight(), QFont::Normal);
  // The expected family follows the fonts installed on the machine, so the test holds with or
  // without Tahoma.
  QString expected = QFontDatabase::families().contains("Tahoma", Qt::CaseInsensitive)
                         ? QStringLiteral("Tahoma")
                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  EXPECT_EQ(font.family(), expected);
}

TEST(COrvanePropPage, LaysOutDialogTwoHundredInItsFontsDialogUnits) {
  COrvanePropPage page;
  // The base units come from the page's own font, so the expected pixels follow whichever family
  // was picked. A zero base would make the comparisons below meaningless.
  QSize base = DialogBaseUnits(page.font());
  ASSERT_GT(base.width(), 0);
  ASSERT_GT(base.height(), 0);
  EXPECT_EQ(page.size(), DialogUnitsToPixels(QRect(0, 0, 139, 43), base).size());
  EXPECT_EQ(Label(page)->geometry(), DialogUnitsToPixels(QRect(43, 17, 56, 11), base));
}

// What a person could see change on the control.
struct ControlSnapshot {
  QRect geometry;
  QString title;
  bool enabled;
  // Names only: adding or removing a dynamic property shows up in the comparison, changing the
  // value of an existing one does not.
  QList<QByteArray> properties;
  bool operator==(const ControlSnapshot&) const = default;
};

ControlSnapshot Snapshot(const QWidget& control) {
  return {control.geometry(), control.windowTitle(), control.isEnabled(), control.dynamicPropertyNames()};
}

TEST(ControlPropertySheet, OneTabWithThePageOverTheControl) {
  QWidget control;
  ControlPropertySheet sheet(&control);
  EXPECT_EQ(sheet.parentWidget(), &control);
  EXPECT_EQ(sheet.windowTitle(), "Orvane Control Properties");
  ASSERT_NE(Tabs(sheet), nullptr);
  ASSERT_EQ(Tabs(sheet)->count(), 1);
  EXPECT_EQ(Tabs(sheet)->tabText(0), "Orvane Simulator Dirude");
  EXPECT_EQ(Tabs(sheet)->widget(0), Page(sheet));
  EXPECT_EQ(Label(*Page(sheet))->text(), "No settings here");
  EXPECT_NE(Button(sheet, QDialogButtonBox::Ok), nullptr);
  EXPECT_NE(Button(sheet, QDialogButtonBox::Cancel), nullptr);
  EXPECT_NE(Button(sheet, QDialogButtonBox::Apply), nullptr);
}

TEST(ControlPropertySheet, ApplyAndOkChangeNothing) {
  QWidget control;
  control.setGeometry(10, 20, 300, 200);
  control.setWindowTitle("device");
  ControlSnapshot before = Snapshot(control);
  ControlPropertySheet sheet(&control);
  sheet.show();
  Button(sheet, QDialogButtonBox::Apply)->click();
  EXPECT_TRUE(sheet.isVisible());  // Apply keeps the sheet open
  EXPECT_EQ(Snapshot(control), before);
  EXPECT_EQ(Tabs(sheet)->count(), 1);
  Button(sheet, QDialogButtonBox::Ok)->click();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(Snapshot(control), before);
}

TEST(ControlPropertySheet, CancelRejects) {
  QWidget control;
  ControlPropertySheet sheet(&control);
  sheet.show();
  Button(sheet, QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(ControlPropertySheet, PropertiesVerbShowsTheSheetModallyUntilOk) {
  QWidget control;
  control.show();
  QString shownTitle;
  // Armed before the call below because that call blocks until the sheet closes. The zero timeout
  // fires once the sheet's event loop runs, and the click on OK ends that loop. The sheet is found
  // because it is a child of the control.
  QTimer::singleShot(0, [&] {
    auto* sheet = control.findChild<ControlPropertySheet*>();
    if (sheet == nullptr) return;
    shownTitle = Tabs(*sheet)->tabText(0);
    Button(*sheet, QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(ShowControlProperties(&control), QDialog::Accepted);
  EXPECT_EQ(shownTitle, "Orvane Simulator Dirude");
}

}  // namespace
}  // namespace orvane::varnock
