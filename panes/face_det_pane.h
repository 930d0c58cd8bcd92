// CFaceDetPane: the pane that demonstrates face detection. Its command opens a true-colour photo
// and starts a detection in the engine it holds; it then shows the photo, the skin map and the
// candidate regions fitted side by side under captions that follow the engine's state. A click on
// one of the three opens it at full size in a CImgShowBox; a click elsewhere drags the device.
// The worker's texts and repaint requests are carried over to this widget's thread.
#pragma once

#include <QCursor>
#include <QRect>

#include "widgetkit/pane.h"
#include "facedetect/face_engine.h"

class QPainter;

namespace orvane {

class CFaceDetPane : public CPane {
  Q_OBJECT

 public:
  // The photo, the skin map and the candidate regions.
  static constexpr int kBoxes = 3;
  static constexpr int kNoZone = kBoxes;
  // The white painted area; nothing outside it is painted.
  static constexpr int kPaintedWidth = 500;
  static constexpr int kPaintedHeight = 200;
  // Fitted image areas, one per box.
  static constexpr int kImageBox = 129;

  explicit CFaceDetPane(QWidget* parent = nullptr);
  // Waits for a running detection before the engine goes.
  ~CFaceDetPane() override;

  // Choose a photo and start its detection: true when a detection started.
  bool OpenAndDetect();
  bool RunCommand() override { return OpenAndDetect(); }
  bool IsDetectionRunning() override;

  // Draws the bitmap fitted, aspect kept, into the box, averaged in the halftone manner (a null
  // bitmap draws nothing).
  static void DrawFitted(QPainter* dc, BitmapHandle bitmap, int x, int y, int boxWidth, int boxHeight,
                         int srcWidth, int srcHeight, int xSrc, int ySrc);

  // Caption of box i in a state (detecting or finished), GBK.
  static const char* Caption(EngineState state, int box);
  // Click and cursor zone of image i.
  static QRect Zone(int i);
  // The zone under a point, or kNoZone.
  static int ZoneAt(QPoint p);

  FaceEngine& engine() { return m_engine; }
  int hoverZone() const { return m_nHoverZone; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SetHoverZone(int zone);

  FaceEngine m_engine;
  QCursor m_moveCursor;
  QCursor m_zoomCursor;
  int m_nHoverZone = kNoZone;
};

}  // namespace orvane
