// orvane detect [--out DIR] [--reference] IMAGE: one face detection through the device's engine,
// waited for; prints {"width","height","regions","faces","marked","status"} in the engine's
// coordinates (rows from the bottom). With --out, writes result.bmp, skin.bmp and candidates.bmp to
// DIR, creating it (and its parents) when needed. With --reference, the JSON also holds
// "reference": the boxes of the separate reference detector on the same file; the device's part
// stays as it is without the option. A photograph cut short is analysed as the decoder gives it, with
// a note on stderr; the exit status stays 0.
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/command_reports.h"
#include "cli/commands.h"
#include "cli/device_data.h"
#include "cli/json.h"
#include "cli/offscreen_application.h"
#include "cli/translated.h"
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

std::string BoxJson(const RegionRect& r) {
  return "{\"x0\":" + std::to_string(r.x0) + ",\"y0\":" + std::to_string(r.y0) + ",\"x1\":" +
         std::to_string(r.x1) + ",\"y1\":" + std::to_string(r.y1) + "}";
}

// The device's report with the reference boxes added as the last member.
std::string WithReference(std::string json, const std::vector<RegionRect>& boxes) {
  std::string list = "[";
  for (size_t i = 0; i < boxes.size(); ++i) list += (i ? "," : "") + BoxJson(boxes[i]);
  return WithJsonMember(std::move(json), "reference", list + "]");
}

// Saves one of the engine's bitmaps without taking it from the engine; false with "PATH: REASON".
bool SaveBitmap(BitmapHandle bitmap, const std::string& path, std::string& error) {
  if (bitmap == nullptr) {
    error = WithValues(Tr("orvane", "%1: there is no picture to write"), {path});
    return false;
  }
  DibImage image;
  image.Attach(bitmap);
  errno = 0;
  const bool saved = image.Save(path.c_str()) >= 0;
  const int reason = errno;
  image.Detach();
  if (!saved)
    error = reason != 0 ? path + ": " + std::strerror(reason)
                        : WithValues(Tr("orvane", "%1: cannot be written"), {path});
  return saved;
}

bool SaveImages(FaceEngine& engine, const std::string& dir, std::string& error) {
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  if (made) {
    error = dir + ": " + made.message();
    return false;
  }
  std::lock_guard hold(engine);
  return SaveBitmap(engine.sourceBitmap(), dir + "/result.bmp", error) &&
         SaveBitmap(engine.skinBitmap(), dir + "/skin.bmp", error) &&
         SaveBitmap(engine.candidateBitmap(), dir + "/candidates.bmp", error);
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
    return TellUsage({kDetectSynopsis});
  }
  KeepQtNoticesQuiet();

  FaceEngine engine(CommandFaceModel("detect"));
  engine.SetWorkerPriority(FaceEngine::WorkerPriority::kNormal);  // nothing here waits on a window
  FaceReport report;
  report.Attach(engine);
  ImageLoadReport loaded;
  const FaceOutcome outcome = StartFaceCommand(engine, args.file, loaded);
  if (outcome == FaceOutcome::kLoadFailed || outcome == FaceOutcome::kTooLarge) {
    std::fprintf(stderr, "%s (%s)\n", FaceOutcomeMessage(outcome), args.file);
    return 1;
  }
  if (outcome != FaceOutcome::kStarted) {
    std::fprintf(stderr, "%s\n", FaceOutcomeMessage(outcome));
    return 1;
  }
  // Said, not refused: the picture is analysed as the decoder gives it, but its missing part is
  // no part of the photograph.
  if (loaded.cutShort) Tell(stderr, QStringLiteral("orvane detect: %1"), {CutShortNote(args.file)});
  engine.WaitForWorker();
  std::string json = FaceReportJson(engine.width(), engine.height(), report);
  // A reference that cannot run leaves the device's report whole (without "reference") and says why.
  ReferenceFaces reference;
  if (args.reference) {
    reference = FindReferenceFacesInFile(args.file);
    if (reference.error.empty()) json = WithReference(json, reference.boxes);
  }
  std::fputs((json + "\n").c_str(), stdout);

  int status = 0;
  if (!reference.error.empty()) {
    Tell(stderr, QStringLiteral("orvane detect: %1"), {reference.error});
    status = 1;
  }
  std::string saveError;
  if (args.outDir != nullptr && !SaveImages(engine, args.outDir, saveError)) {
    Tell(stderr, Tr("orvane", "orvane detect: could not write the images: %1"), {saveError});
    return 1;
  }
  return status;
}

}  // namespace

int RunDetect(int argc, char** argv) { EndProcess(Detect(argc, argv)); }

}  // namespace orvane::cli
