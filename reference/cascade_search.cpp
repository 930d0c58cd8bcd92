/*
 * Runs OpenCV's cascade detector over the caller's pixels and passes the boxes to the sink before
 * it returns. The classifier is loaded again on each call.
 */
#include "reference/cascade_search.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <vector>

namespace {

constexpr double kScaleFactor = 1.1;
constexpr int kNeighbours = 3;
constexpr int kSmallestFace = 20;

}  // namespace

// C linkage keeps the name unmangled, so that a lookup by the text "OrvaneCascadeSearch" finds it
// in the loaded module.
extern "C" __attribute__((visibility("default"))) int OrvaneCascadeSearch(const char* cascadePath,
                                                                          const unsigned char* bgr, int width,
                                                                          int height, int stride,
                                                                          OrvaneCascadeBoxSink sink, void* context) {
  cv::CascadeClassifier cascade;
  try {
    if (!cascade.load(cascadePath) || cascade.empty()) return -1;
  } catch (const cv::Exception&) {
    return -1;
  }
  // One thread: the detector runs beside the device's worker and must not take the machine.
  cv::setNumThreads(1);
  // Wraps the caller's pixels without a copy; the cast only satisfies the constructor, as cvtColor
  // just reads them.
  const cv::Mat colour(height, width, CV_8UC3, const_cast<unsigned char*>(bgr), static_cast<size_t>(stride));
  cv::Mat grey;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  std::vector<cv::Rect> found;
  cascade.detectMultiScale(grey, found, kScaleFactor, kNeighbours, 0, cv::Size(kSmallestFace, kSmallestFace));
  for (const cv::Rect& r : found) sink(context, r.x, r.y, r.width, r.height);
  return 0;
}
