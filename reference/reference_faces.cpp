#include "reference/reference_faces.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "imaging/dib_image.h"

namespace orvane {

namespace {
constexpr char kDebianCascade[] = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
}  // namespace

std::string ReferenceCascadePath() {
  const char* chosen = std::getenv("ORVANE_FACE_CASCADE");
  return chosen && *chosen ? chosen : kDebianCascade;
}

ReferenceFaces FindReferenceFaces(const DibImage& image, const std::string& cascadePath) {
  ReferenceFaces out;
  if (!image.Bits() || image.BitsPerPixel() != 24) {
    out.error = "reference faces need a 24-bit image";
    return out;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(cascadePath, ec)) {
    out.error = "reference face cascade not found: " + cascadePath + " (Debian package opencv-data)";
    return out;
  }
  cv::CascadeClassifier cascade;
  try {
    if (!cascade.load(cascadePath) || cascade.empty()) {
      out.error = "reference face cascade cannot be read: " + cascadePath;
      return out;
    }
  } catch (const cv::Exception&) {
    out.error = "reference face cascade cannot be read: " + cascadePath;
    return out;
  }

  // The image's rows top first, whatever way the section stores them (cv::Mat wants a positive step).
  const int width = image.Width(), height = image.Height();
  cv::Mat bgr(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y) {
    std::memcpy(bgr.ptr(y), image.Bits() + static_cast<std::ptrdiff_t>(y) * image.Pitch(),
                static_cast<size_t>(width) * 3);
  }
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);

  // One thread: the detector runs beside the device's worker and must not take the machine.
  cv::setNumThreads(1);
  std::vector<cv::Rect> found;
  cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(20, 20));
  std::sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  for (const cv::Rect& r : found) {
    out.boxes.push_back(RegionRect{r.x, height - (r.y + r.height), r.x + r.width - 1, height - 1 - r.y});
  }
  return out;
}

ReferenceFaces FindReferenceFacesInFile(const std::string& fileName, const std::string& cascadePath) {
  DibImage photo;
  if (photo.Load(fileName.c_str()) < 0) {
    photo.Destroy();
    return ReferenceFaces{{}, "reference faces: cannot read the image " + fileName};
  }
  return FindReferenceFaces(photo, cascadePath);
}

}  // namespace orvane
