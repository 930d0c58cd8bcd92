// COrvanePropPage: the control's one property page. The control has no settings, so the page
// only says so: dialog 200, 139 x 43 dialog units in Tahoma 11 pt, one left-aligned label.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace orvane::varnock {

class COrvanePropPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidthUnits = 139;
  static constexpr int kHeightUnits = 43;
  static constexpr int kLabelX = 43, kLabelY = 17, kLabelWidth = 56, kLabelHeight = 11;
  static constexpr int kPointSize = 11;

  explicit COrvanePropPage(QWidget* parent = nullptr);

  // The title of its tab, string 200.
  static QString Caption();
  // Tahoma 11 pt, or the system's sans-serif face where Tahoma is not installed.
  static QFont PageFont();

  // The page has nothing to exchange with the control: applying it changes nothing.
  void Apply() {}
};

}  // namespace orvane::varnock
