// The device window's scale: the device drawn at 100, 150, 200 or 300 % of its own size, its page,
// its control and its outline together. The desktop's own scale (QT_SCALE_FACTOR, a HiDPI
// screen) applies beneath it, as to every window. What the scale does to the window is the
// window's: this only holds the choice and says when it changes.
#pragma once

#include <QObject>

namespace orvane {

class WindowScale : public QObject {
  Q_OBJECT

 public:
  // The scales offered, in percent of the device's own size, smallest first.
  static constexpr int kPercents[] = {100, 150, 200, 300};
  static constexpr int kNormalPercent = 100;

  using QObject::QObject;

  int percent() const { return m_percent; }
  double factor() const { return m_percent / 100.0; }
  // Takes `percent` when it is one of kPercents; false (and nothing changes) otherwise.
  bool Set(int percent);
  // The next scale up or down, where there is one.
  void Larger();
  void Smaller();

 signals:
  void changed(int percent);

 private:
  int m_percent = kNormalPercent;
};

}  // namespace orvane
