// CFaceDetPane: the pane that demonstrates face detection. Its command opens a true-colour photo
// and starts a detection in the engine it holds; it then shows the photo, the skin map and the
// candidate regions fitted side by side under captions that follow the engine's state. A click on
// one of the three opens it at full size in a CImgShowBox owned by the pane's window; a click
// elsewhere drags the device.
// The worker's texts and repaint requests are carried over to this widget's thread.
// Its right-click menu holds "Reference faces": a second, separate detector's boxes drawn in
// another colour over the result image and in its show box; the engine never sees them.
#pragma once

#include <QColor>
#include <QCursor>
#include <QRect>
#include <string>
#include <vector>

#include "widgetkit/pane.h"
#include "facedetect/face_engine.h"
#include "reference/reference_faces.h"

class QAction;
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

  // Choose a photo (or take `file`) and start its detection: true when a detection started.
  bool OpenAndDetect(const std::optional<std::string>& file = std::nullopt);
  bool RunCommand(const std::optional<std::string>& file) override { return OpenAndDetect(file); }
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

  // The reference boxes' colour (the engine marks its faces in green).
  static const QColor& ReferenceColour();
  // Shows or hides the reference boxes (the menu entry's state follows). Turning them on finds
  // them in the current photograph, read from its file on its own; a detector that cannot run is
  // told in a message and nothing is drawn.
  void SetReferenceShown(bool shown);
  bool referenceShown() const { return m_referenceShown; }
  QAction* referenceAction() const { return m_referenceAction; }
  const ReferenceFaces& reference() const { return m_reference; }
  // The reference boxes in the photograph's displayed coordinates (y = 0 the top row).
  std::vector<QRect> ReferenceRects() const;

  FaceEngine& engine() { return m_engine; }
  int hoverZone() const { return m_nHoverZone; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void SetHoverZone(int zone);
  // Finds the reference boxes of the current photograph unless already found.
  void UpdateReference();

  FaceEngine m_engine;
  QCursor m_moveCursor;
  QCursor m_zoomCursor;
  int m_nHoverZone = kNoZone;
  QAction* m_referenceAction = nullptr;
  bool m_referenceShown = false;
  std::string m_photoPath;      // the photograph of the current detection
  std::string m_referencePath;  // the one m_reference belongs to
  ReferenceFaces m_reference;
};

}  // namespace orvane
