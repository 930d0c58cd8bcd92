// orvane evaluate faces [--engine device|reference] --truth TRUTH.json DIR: runs the face engine
// (or the reference detector) on every image in DIR (.bmp, .jpg, .jpeg, .png, sorted by name) and
// scores the faces it marks against the truth's boxes (see face_scoring.h); an image the truth
// does not name has no faces. Prints one JSON object: each file with its counts and time, and the
// totals with recall, precision, F1 and false positives per image. An image the engine refuses
// (unreadable, not 24-bit) finds nothing and says why.
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/device_data.h"
#include "cli/evaluate.h"
#include "cli/face_scoring.h"
#include "cli/face_truth.h"
#include "cli/json.h"
#include "cli/offscreen_application.h"
#include "cli/progress_bar.h"
#include "cli/text_file.h"
#include "facedetect/face_command.h"
#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"
#include "reference/reference_faces.h"

namespace orvane::cli {
namespace {

constexpr const char* kUsage = "usage: orvane evaluate faces [--engine device|reference] --truth TRUTH.json DIR\n";
constexpr const char* kImageExtensions[] = {".bmp", ".jpg", ".jpeg", ".png"};

struct Detection {
  std::vector<FaceBox> faces;
  std::string error;  // empty when the engine ran
};

bool IsImageFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                     [&](const char* known) { return extension == known; });
}

// The engine counts rows from the bottom, inclusive at both ends; the truth from the top.
FaceBox FromTheTop(const RegionRect& r, int imageHeight) {
  const double height = r.y1 - r.y0 + 1;
  return {static_cast<double>(r.x0), static_cast<double>(imageHeight - 1 - r.y1), static_cast<double>(r.x1 - r.x0 + 1),
          height};
}

// One detection as the face pane runs it, waited for.
Detection DetectFaces(const std::string& path) {
  Detection detection;
  FaceEngine engine(CommandFaceModel("evaluate"));
  std::vector<FaceEngine::MarkedFace> faces;
  engine.SetResultSink([&](const std::vector<RegionRect>&, const std::vector<FaceEngine::MarkedFace>& f) { faces = f; });
  const FaceOutcome outcome = StartFaceCommand(engine, path);
  if (outcome != FaceOutcome::kStarted) {
    detection.error = FaceOutcomeMessage(outcome);
    return detection;
  }
  engine.WaitForWorker();
  const int height = static_cast<int>(engine.height());
  for (const FaceEngine::MarkedFace& face : faces) detection.faces.push_back(FromTheTop(face.rect, height));
  return detection;
}

// The reference detector on its own copy of the photograph.
Detection DetectReferenceFaces(const std::string& path) {
  Detection detection;
  DibImage photo;
  if (photo.Load(path.c_str()) < 0) {
    detection.error = "cannot read the image";
    return detection;
  }
  const ReferenceFaces found = FindReferenceFaces(photo);
  detection.error = found.error;
  const int height = static_cast<int>(photo.Height());
  for (const RegionRect& box : found.boxes) detection.faces.push_back(FromTheTop(box, height));
  return detection;
}

std::string Box(const FaceBox& b) {
  return "[" + JsonNumber(b.x) + "," + JsonNumber(b.y) + "," + JsonNumber(b.width) + "," + JsonNumber(b.height) + "]";
}

std::string Rates(const FaceScore& s, long images) {
  const long tp = s.matched;
  // F1 from the counts: 2TP / (marked + found), null when there is nothing either way.
  return ",\"recall\":" + JsonRatio(tp, s.marked) + ",\"precision\":" + JsonRatio(tp, s.found) +
         ",\"f1\":" + JsonRatio(2 * tp, static_cast<long>(s.marked) + s.found) +
         ",\"false_positives_per_image\":" + JsonRatio(s.falsePositives(), images);
}

std::string Counts(const FaceScore& s) {
  return "\"marked\":" + std::to_string(s.marked) + ",\"found\":" + std::to_string(s.found) +
         ",\"matched\":" + std::to_string(s.matched) + ",\"missed\":" + std::to_string(s.missed()) +
         ",\"false_positives\":" + std::to_string(s.falsePositives());
}

}  // namespace

int RunEvaluateFaces(int argc, char** argv) {
  const char* truthPath = nullptr;
  const char* dir = nullptr;
  const char* engineName = "device";
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--truth") == 0 && i + 1 < argc && truthPath == nullptr) {
      truthPath = argv[++i];
    } else if (std::strcmp(argv[i], "--engine") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "device") == 0 || std::strcmp(argv[i + 1], "reference") == 0)) {
      engineName = argv[++i];
    } else if (dir == nullptr && std::strncmp(argv[i], "--", 2) != 0) {
      dir = argv[i];
    } else {
      dir = nullptr;
      break;
    }
  }
  if (truthPath == nullptr || dir == nullptr) {
    std::fputs(kUsage, stderr);
    return kUsageError;
  }

  std::string text;
  if (!ReadTextFile(truthPath, text)) {
    std::fprintf(stderr, "orvane evaluate faces: cannot read the truth file %s\n", truthPath);
    return 1;
  }
  FaceTruth truth;
  std::string error;
  if (!ParseFaceTruth(text, truth, error)) {
    std::fprintf(stderr, "orvane evaluate faces: %s: %s\n", truthPath, error.c_str());
    return 1;
  }
  std::error_code fsError;
  if (!std::filesystem::is_directory(dir, fsError)) {
    std::fprintf(stderr, "orvane evaluate faces: no such folder %s\n", dir);
    return 1;
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, fsError))
    if (entry.is_regular_file() && IsImageFile(entry.path())) names.insert(entry.path().filename().string());
  for (const auto& [name, boxes] : truth) {
    if (names.count(name) == 0) {
      std::fprintf(stderr, "orvane evaluate faces: %s: \"%s\" is not an image in %s\n", truthPath, name.c_str(), dir);
      return 1;
    }
  }
  if (names.empty()) {
    std::fprintf(stderr, "orvane evaluate faces: no images (.bmp, .jpg, .jpeg, .png) in %s\n", dir);
    return 1;
  }

  const bool reference = std::strcmp(engineName, "reference") == 0;
  if (reference && !std::ifstream(ReferenceCascadePath())) {
    std::fprintf(stderr, "orvane evaluate faces: reference face cascade not found: %s (Debian package opencv-data)\n",
                 ReferenceCascadePath().c_str());
    return 1;
  }

  // Made here rather than by the face command so that Qt's notices stay off stderr.
  const auto app = EnsureOffscreenApplication<QGuiApplication>();
  using Clock = std::chrono::steady_clock;
  ProgressBar progress("faces", static_cast<int>(names.size()));
  FaceScore total;
  long refused = 0;
  int done = 0;
  std::string files;
  const Clock::time_point started = Clock::now();
  for (const std::string& name : names) {
    const Clock::time_point fileStarted = Clock::now();
    const std::string path = (std::filesystem::path(dir) / name).string();
    const Detection detection = reference ? DetectReferenceFaces(path) : DetectFaces(path);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - fileStarted).count();
    const auto marked = truth.find(name);
    const std::vector<FaceBox> none;
    const FaceScore score = ScoreFaces(marked == truth.end() ? none : marked->second, detection.faces);
    total.marked += score.marked;
    total.found += score.found;
    total.matched += score.matched;
    refused += !detection.error.empty();
    files += std::string(files.empty() ? "" : ",") + "{\"file\":" + JsonString(name) + "," + Counts(score) +
             ",\"faces\":[";
    for (size_t i = 0; i < detection.faces.size(); ++i) files += (i ? "," : "") + Box(detection.faces[i]);
    files += "]";
    if (!detection.error.empty()) files += ",\"error\":" + JsonString(detection.error);
    files += ",\"ms\":" + JsonMilliseconds(ms) + "}";
    progress.Show(++done, name);
  }
  const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  const long images = static_cast<long>(names.size());
  const std::string json = "{\"engine\":" + JsonString(engineName) + ",\"images\":" + std::to_string(images) + ",\"refused\":" + std::to_string(refused) +
                           "," + Counts(total) + Rates(total, images) + ",\"ms_total\":" + JsonMilliseconds(totalMs) +
                           ",\"ms_per_image\":" + JsonMilliseconds(totalMs / static_cast<double>(images)) +
                           ",\"per_file\":[" + files + "]}\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
