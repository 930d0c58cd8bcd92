#include "reference/reference_faces.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "imaging/dib_image.h"
#include "reference/cascade_search.h"

namespace orvane {

namespace {

constexpr char kDebianCascade[] = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml";
constexpr char kCascadeModule[] = "liborvane_cascade.so";

struct Box {
  int x, y, width, height;
};

using CascadeSearch = decltype(&OrvaneCascadeSearch);

struct CascadeModule {
  CascadeSearch search = nullptr;
  std::string error;
};

// The module lies beside the code that loads it (the build folder, or an installation's library
// folder beside the control library), or, for an installed program, in the library folder.
CascadeModule LoadCascadeModule() {
  CascadeModule module;
  Dl_info self{};
  std::filesystem::path folder;
  if (dladdr(reinterpret_cast<void*>(&LoadCascadeModule), &self) && self.dli_fname)
    folder = std::filesystem::path(self.dli_fname).parent_path();
  for (const std::filesystem::path& candidate :
       {folder / kCascadeModule, folder / ORVANE_INSTALLED_LIBRARY_FOLDER / kCascadeModule}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      module.error = dlerror();
      return module;
    }
    module.search = reinterpret_cast<CascadeSearch>(dlsym(handle, "OrvaneCascadeSearch"));
    if (!module.search) module.error = candidate.string() + " has no OrvaneCascadeSearch";
    return module;
  }
  module.error = "not found beside " + (folder.empty() ? std::string("the program") : folder.string());
  return module;
}

// Loaded once, on first use, and kept for the whole run.
const CascadeModule& Module() {
  static const CascadeModule module = LoadCascadeModule();
  return module;
}

CascadeSearch LoadedCascadeSearch() { return Module().search; }
std::string CascadeModuleError() { return Module().error; }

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
  const CascadeSearch search = LoadedCascadeSearch();
  if (!search) {
    out.error = "reference faces: cannot load the cascade module " + std::string(kCascadeModule) + " (" +
                CascadeModuleError() + ")";
    return out;
  }

  // The image's rows top first, whatever way the section stores them.
  const int width = image.Width(), height = image.Height();
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<unsigned char> bgr(rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(bgr.data() + rowBytes * static_cast<size_t>(y),
                image.Bits() + static_cast<std::ptrdiff_t>(y) * image.Pitch(), rowBytes);
  }
  std::vector<Box> found;
  const auto collect = [](void* context, int x, int y, int w, int h) {
    static_cast<std::vector<Box>*>(context)->push_back(Box{x, y, w, h});
  };
  if (search(cascadePath.c_str(), bgr.data(), width, height, static_cast<int>(rowBytes), collect, &found) != 0) {
    out.error = "reference face cascade cannot be read: " + cascadePath;
    return out;
  }
  std::sort(found.begin(), found.end(), [](const Box& a, const Box& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  for (const Box& r : found) {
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
