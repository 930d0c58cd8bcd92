/*
 * Checks the image and the cascade file, copies the pixels into a packed buffer, searches it
 * through the separately loaded module and turns the boxes into the engine's bottom-up rows. Each
 * failure returns early with its cause in error and no boxes. The module is loaded only after both
 * checks pass, so a wrong depth or an absent cascade does not bring in OpenCV.
 */
#include "reference/reference_faces.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <filesystem>
#include <vector>

#include "imaging/dib_image.h"
#include "platform/module_loader.h"
#include "reference/cascade_search.h"

namespace orvane {

namespace {

constexpr char kDebianCascade[] = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
constexpr char kCascadeModule[] = "liborvane_cascade.so";

using CascadeSearch = decltype(&OrvaneCascadeSearch);

// Loaded once, on first use, and kept for the whole run.
const SiblingModule& Module() {
  // A local static is initialised once even if threads race here. A failed load is kept as well,
  // so later calls report the same error without another try.
  static const SiblingModule module = LoadSiblingModule(kCascadeModule, "OrvaneCascadeSearch");
  return module;
}

CascadeSearch LoadedCascadeSearch() { return reinterpret_cast<CascadeSearch>(Module().entry); }

}  // namespace

std::string ReferenceCascadePath() {
  const char* chosen = std::getenv("ORVANE_FACE_CASCADE");
  // A variable set to the empty string counts as unset.
  return chosen && *chosen ? chosen : kDebianCascade;
}

std::string MissingCascadeMessage(const std::string& cascadePath) {
  return "reference face cascade not found: " + cascadePath +
         " (install the Debian package opencv-data, or name a cascade file in ORVANE_FACE_CASCADE)";
}

ReferenceFaces FindReferenceFaces(const DibImage& image, const std::string& cascadePath) {
  ReferenceFaces out;
  if (!image.Bits() || image.BitsPerPixel() != 24) {
    out.error = "reference faces need a 24-bit image";
    return out;
  }
  std::error_code ec;
  // With an error_code the test answers false on a file system error instead of throwing.
  if (!std::filesystem::is_regular_file(cascadePath, ec)) {
    out.error = MissingCascadeMessage(cascadePath);
    return out;
  }
  const CascadeSearch search = LoadedCascadeSearch();
  if (!search) {
    out.error = "reference faces: cannot load the cascade module " + std::string(kCascadeModule) + " (" +
                Module().error + ")";
    return out;
  }

  // The image's rows top first, whatever way the section stores them.
  const int width = image.Width(), height = image.Height();
  // No padding between rows: a width of 5 gives 15 bytes, where a DIB row takes 16.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<unsigned char> bgr(rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // The offset is signed so that a negative pitch steps backwards: at pitch -16, row 2 starts 32
    // bytes before Bits().
    std::memcpy(bgr.data() + rowBytes * static_cast<size_t>(y),
                image.Bits() + static_cast<std::ptrdiff_t>(y) * image.Pitch(), rowBytes);
  }
  std::vector<TopDownBox> found;
  // Without captures the lambda converts to the plain function pointer the module takes; the
  // vector travels through context.
  const auto collect = [](void* context, int x, int y, int w, int h) {
    static_cast<std::vector<TopDownBox>*>(context)->push_back(TopDownBox{x, y, w, h});
  };
  if (search(cascadePath.c_str(), bgr.data(), width, height, static_cast<int>(rowBytes), collect, &found) != 0) {
    out.error = "reference face cascade cannot be read: " + cascadePath;
    return out;
  }
  // Sorted while y still counts from the top; after ToEngineRows the same comparison would put the
  // lowest faces first.
  std::sort(found.begin(), found.end(),
            [](const TopDownBox& a, const TopDownBox& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  for (const TopDownBox& box : found) out.boxes.push_back(ToEngineRows(box, height));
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
