// orvane detect [--out DIR] [--reference] IMAGE: one face detection through the device's engine,
// waited for; prints {"width","height","regions","faces","marked","status"} in the engine's
// coordinates (rows from the bottom). With --out, writes result.bmp, skin.bmp and candidates.bmp to
// DIR, creating it (and its parents) when needed. With --reference, the JSON also holds
// "reference": the boxes of the separate reference detector on the same file; the device's part
// stays as it is without the option.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "cli/commands.h"
#include "cli/device_data.h"
#include "cli/json.h"
#include "cli/offscreen_application.h"
#include "codepage/gbk.h"
#include "facedetect/face_command.h"
#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"
#include "reference/reference_faces.h"

namespace orvane::cli {
namespace {

struct DetectArgs {
  const char* outDir = nullptr;
  const char* file = nullptr;
  bool reference = false;
};

// False for anything but one file with an optional --out DIR and --reference.
bool ParseArgs(int argc, char** argv, DetectArgs& args) {
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      args.outDir = argv[++i];
    } else if (std::strcmp(argv[i], "--reference") == 0) {
      args.reference = true;
    } else if (args.file == nullptr) {
      args.file = argv[i];
    } else {
      return false;
    }
  }
  return args.file != nullptr;
}

// What the worker told: its status texts and, once, its regions and faces.
struct DetectReport {
  std::mutex textsLock;
  std::vector<std::string> texts;
  std::vector<RegionRect> regions;
  std::vector<FaceEngine::MarkedFace> faces;

  void Attach(FaceEngine& engine) {
    engine.SetStatusSink([this](const std::string& text) {
      std::lock_guard hold(textsLock);
      texts.push_back(text);
    });
    engine.SetResultSink([this](const std::vector<RegionRect>& r, const std::vector<FaceEngine::MarkedFace>& f) {
      regions = r;
      faces = f;
    });
  }
};

std::string Rect(const RegionRect& r) {
  return "[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "," + std::to_string(r.x1) + "," +
         std::to_string(r.y1) + "]";
}

std::string FaceJson(const FaceEngine::MarkedFace& face) {
  const RegionRect& r = face.rect;
  return "{\"x0\":" + std::to_string(r.x0) + ",\"y0\":" + std::to_string(r.y0) + ",\"x1\":" + std::to_string(r.x1) +
         ",\"y1\":" + std::to_string(r.y1) + ",\"tilt\":" + std::to_string(face.tilt) +
         ",\"label\":" + JsonString(gbk::ToUtf8(face.label)) + "}";
}

std::string BoxJson(const RegionRect& r) {
  return "{\"x0\":" + std::to_string(r.x0) + ",\"y0\":" + std::to_string(r.y0) + ",\"x1\":" +
         std::to_string(r.x1) + ",\"y1\":" + std::to_string(r.y1) + "}";
}

// The device's report with the reference boxes added as the last member.
std::string WithReference(std::string json, const std::vector<RegionRect>& boxes) {
  std::string list = ",\"reference\":[";
  for (size_t i = 0; i < boxes.size(); ++i) list += (i ? "," : "") + BoxJson(boxes[i]);
  json.insert(json.rfind('}'), list + "]");
  return json;
}

std::string ReportJson(uint32_t width, uint32_t height, const DetectReport& report) {
  std::string json = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"regions\":[";
  for (size_t i = 0; i < report.regions.size(); ++i) json += (i ? "," : "") + Rect(report.regions[i]);
  json += "],\"faces\":[";
  for (size_t i = 0; i < report.faces.size(); ++i) json += (i ? "," : "") + FaceJson(report.faces[i]);
  json += "],\"marked\":" + std::to_string(report.faces.size()) + ",\"status\":[";
  for (size_t i = 0; i < report.texts.size(); ++i) json += (i ? "," : "") + JsonString(gbk::ToUtf8(report.texts[i]));
  return json + "]}\n";
}

// Saves one of the engine's bitmaps without taking it from the engine.
bool SaveBitmap(BitmapHandle bitmap, const std::string& path) {
  if (bitmap == nullptr) return false;
  DibImage image;
  image.Attach(bitmap);
  const bool saved = image.Save(path.c_str()) >= 0;
  image.Detach();
  return saved;
}

bool SaveImages(FaceEngine& engine, const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return false;
  std::lock_guard hold(engine);
  return SaveBitmap(engine.sourceBitmap(), dir + "/result.bmp") &&
         SaveBitmap(engine.skinBitmap(), dir + "/skin.bmp") &&
         SaveBitmap(engine.candidateBitmap(), dir + "/candidates.bmp");
}

// The process ends here: the results are written and the worker is done, and the libraries' own
// teardown at exit (Qt's and the reference detector's globals) would only add time.
[[noreturn]] void EndProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

int Detect(int argc, char** argv) {
  DetectArgs args;
  if (!ParseArgs(argc, argv, args)) {
    std::fputs("usage: orvane detect [--out DIR] [--reference] IMAGE\n", stderr);
    return 2;
  }
  KeepQtNoticesQuiet();

  FaceEngine engine(CommandFaceModel("detect"));
  DetectReport report;
  report.Attach(engine);
  const FaceOutcome outcome = StartFaceCommand(engine, args.file);
  if (outcome == FaceOutcome::kLoadFailed || outcome == FaceOutcome::kTooLarge) {
    std::fprintf(stderr, "%s (%s)\n", FaceOutcomeMessage(outcome), args.file);
    return 1;
  }
  if (outcome != FaceOutcome::kStarted) {
    std::fprintf(stderr, "%s\n", FaceOutcomeMessage(outcome));
    return 1;
  }
  engine.WaitForWorker();
  std::string json = ReportJson(engine.width(), engine.height(), report);
  // A reference that cannot run leaves the device's report whole (without "reference") and says why.
  ReferenceFaces reference;
  if (args.reference) {
    reference = FindReferenceFacesInFile(args.file);
    if (reference.error.empty()) json = WithReference(json, reference.boxes);
  }
  std::fputs(json.c_str(), stdout);

  int status = 0;
  if (!reference.error.empty()) {
    std::fprintf(stderr, "orvane detect: %s\n", reference.error.c_str());
    status = 1;
  }
  if (args.outDir != nullptr && !SaveImages(engine, args.outDir)) {
    std::fprintf(stderr, "orvane detect: could not write the images to %s\n", args.outDir);
    return 1;
  }
  return status;
}

}  // namespace

int RunDetect(int argc, char** argv) { EndProcess(Detect(argc, argv)); }

}  // namespace orvane::cli
