// CImgShowBox: a small modeless box that shows one image at its natural size, names it and its
// geometry in the title, reads out the pixel under the pointer, can stay on top, saves the image
// as JPEG or BMP, and closes with Esc or a right click. It owns a private copy of its image (or
// the bitmap it was given), so later detections do not touch it. It opens on the screen's
// available area; an image larger than the area is scrolled in it (scroll bars and the wheel),
// the readout naming the image's pixel. The box is always wide enough for the whole readout.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPen>
#include <QRect>
#include <utility>
#include <vector>
#include <QSize>
#include <QString>

#include "imaging/dib_image.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace orvane {

// Whose the shown bitmap is: the box's private copy (the bitmap stays its owner's) or the bitmap
// itself, taken over.
enum class BoxImage { kCopy, kTakeOver };

struct ShowBoxOptions {
  BoxImage image = BoxImage::kCopy;
  bool showNow = true;
  bool deleteOnClose = false;
};

class CImgShowBox : public QDialog {
  Q_OBJECT

 public:
  // Control ids, as their object names say them.
  static constexpr int kOnTopId = 208;
  static constexpr int kSaveAsId = 206;
  static constexpr int kReadoutId = 202;
  // Where the image's top-left pixel is shown (client pixels).
  static constexpr int kImageX = 5;
  static constexpr int kImageY = 34;

  // gbkCaption may be null (the title then starts with " - ").
  CImgShowBox(BitmapHandle bitmap, const char* gbkCaption, const ShowBoxOptions& options,
              QWidget* parent = nullptr);
  ~CImgShowBox() override;

  virtual bool CreateBox(QWidget* parent, const ShowBoxOptions& options);
  bool SetImage(BitmapHandle bitmap, const char* gbkCaption, BoxImage image);
  void SaveAs();
  // Outlines drawn over the shown image (its displayed coordinates) and nowhere else: the image,
  // and what Save As writes, stay as they are.
  void SetOverlay(std::vector<QRect> rects, const QColor& colour);
  const std::vector<QRect>& overlay() const { return m_overlay; }

  const DibImage& image() const { return m_image; }
  // The window size the device's rule gives, frame included: image + 15 wide, image + 44 high,
  // plus two borders of one pixel and, in height, the caption bar.
  QSize OuterSize() const;
  static QSize OuterSizeFor(int imageWidth, int imageHeight, int border, int captionHeight);
  // Where the image shows in the client area, and the image's pixel at its top-left corner
  // (other than (0, 0) once scrolled).
  QRect imageView() const { return m_view; }
  QPoint scrolled() const;

 public slots:
  // Enter does nothing: the box stays open.
  void accept() override {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void OnTopClicked();
  void ShowReadout(int x, int y);
  // Sizes the readout for its widest text and returns the client width it needs.
  int FitReadout();
  // The client size that shows the whole image, bounded by what the screen's area leaves.
  QSize ClientSizeOnScreen(const QRect& area);
  // Lays the image's view and the scroll bars it needs out in the client area.
  void LayOutImage();

  DibImage m_image;
  bool m_bAutoDelete = false;
  QPen m_framePen;
  bool m_bOnTop = false;
  QPushButton* m_onTop = nullptr;
  QPushButton* m_saveAs = nullptr;
  QLabel* m_readout = nullptr;
  QScrollBar* m_across = nullptr;
  QScrollBar* m_down = nullptr;
  QRect m_view;
  std::vector<QRect> m_overlay;
  QColor m_overlayColour;
};

}  // namespace orvane
