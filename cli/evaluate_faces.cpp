// orvane evaluate faces [--engine device|reference] [--jobs N] [--shard K/N] --truth TRUTH.json DIR:
// runs the face engine (or the reference detector) on every image in DIR (.bmp, .jpg, .jpeg, .png,
// sorted by name) and scores the faces it marks against the truth's boxes (see face_scoring.h); an
// image the truth does not name has no faces. Prints one JSON object (face_evaluation.h): each file
// with its counts and time, and the totals with recall, precision, F1 and false positives per
// image. An image the engine refuses (unreadable, not 24-bit) finds nothing and says why. The
// images are shared among N jobs, each with an engine of its own; --shard evaluates the K-th of N
// slices of the sorted list.
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/device_data.h"
#include "cli/evaluate.h"
#include "cli/evaluation_spread.h"
#include "cli/face_evaluation.h"
#include "cli/face_scoring.h"
#include "cli/face_truth.h"
#include "cli/offscreen_application.h"
#include "cli/parallel_jobs.h"
#include "cli/progress_bar.h"
#include "facedetect/face_command.h"
#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"
#include "cli/text_file.h"
#include "cli/translated.h"
#include "platform/regular_file.h"
#include "reference/reference_faces.h"

namespace orvane::cli {
namespace {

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
  const TopDownBox box = FromEngineRows(r, imageHeight);
  return {static_cast<double>(box.x), static_cast<double>(box.y), static_cast<double>(box.width),
          static_cast<double>(box.height)};
}

// One detection as the face pane runs it, waited for. The engine is the job's own, used for one
// image at a time; its bitmaps are let go after each.
Detection DetectFaces(FaceEngine& engine, const std::string& path) {
  Detection detection;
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
  engine.SetResultSink(nullptr);
  engine.ReleaseBitmaps();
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

}  // namespace

int RunEvaluateFaces(int argc, char** argv) {
  const char* truthPath = nullptr;
  const char* dir = nullptr;
  const char* engineName = "device";
  EvaluationSpread spread;
  for (int i = 0; i < argc; ++i) {
    const OptionTaken spreadOption = TakeSpreadOption(argc, argv, i, spread);
    if (spreadOption == OptionTaken::kTaken) continue;
    if (spreadOption == OptionTaken::kMisused) {
      dir = nullptr;
      break;
    }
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
    return TellUsage({kEvaluateFacesSynopsis});
  }

  std::string text;
  std::string error;
  if (!ReadTextFile(truthPath, text, error)) {
    Tell(stderr, Tr("orvane", "orvane evaluate faces: cannot read the truth file %1"), {error});
    return 1;
  }
  FaceTruth truth;
  if (!ParseFaceTruth(text, truth, error)) {
    Tell(stderr, QStringLiteral("orvane evaluate faces: %1: %2"), {truthPath, error});
    return 1;
  }
  std::error_code fsError;
  if (!std::filesystem::is_directory(dir, fsError)) {
    Tell(stderr, Tr("orvane", "orvane evaluate faces: no such folder %1"), {dir});
    return 1;
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir, fsError))
    if (entry.is_regular_file() && IsImageFile(entry.path())) names.insert(entry.path().filename().string());
  for (const auto& [name, boxes] : truth) {
    if (names.count(name) == 0) {
      Tell(stderr, Tr("orvane", "orvane evaluate faces: %1: \"%2\" is not an image in %3"), {truthPath, name, dir});
      return 1;
    }
  }
  if (names.empty()) {
    Tell(stderr, Tr("orvane", "orvane evaluate faces: no images (.bmp, .jpg, .jpeg, .png) in %1"), {dir});
    return 1;
  }

  const bool reference = std::strcmp(engineName, "reference") == 0;
  std::string cascadeError;
  if (reference && !OpenRegularFile(ReferenceCascadePath(), cascadeError).valid()) {
    Tell(stderr, QStringLiteral("orvane evaluate faces: %1"), {MissingCascadeMessage(ReferenceCascadePath())});
    return 1;
  }

  // Made here rather than by the face command so that Qt's notices stay off stderr.
  const auto app = EnsureOffscreenApplication<QGuiApplication>();
  FaceEvaluation evaluation;
  evaluation.engine = engineName;
  std::vector<std::string> listed(names.begin(), names.end());
  evaluation.shard = KeepShardItems(spread, listed);
  evaluation.files.resize(listed.size());

  using Clock = std::chrono::steady_clock;
  const int jobs = JobsToRun(spread);
  std::vector<std::unique_ptr<FaceEngine>> engines(static_cast<size_t>(jobs));
  // One face model for every engine, read (and any refusal told) before the jobs start.
  const std::shared_ptr<const FaceModel> model = reference ? nullptr : CommandFaceModel("evaluate");
  ProgressBar progress("faces", static_cast<int>(listed.size()));
  int done = 0;
  const Clock::time_point started = Clock::now();
  RunJobs(
      static_cast<int>(listed.size()), jobs,
      [&](int job, int item) {
        const Clock::time_point fileStarted = Clock::now();
        const std::string& name = listed[static_cast<size_t>(item)];
        const std::string path = (std::filesystem::path(dir) / name).string();
        Detection detection;
        if (reference) {
          detection = DetectReferenceFaces(path);
        } else {
          std::unique_ptr<FaceEngine>& engine = engines[static_cast<size_t>(job)];
          if (!engine) {
            engine = std::make_unique<FaceEngine>(model);
            engine->SetWorkerPriority(FaceEngine::WorkerPriority::kNormal);
          }
          detection = DetectFaces(*engine, path);
        }
        const auto marked = truth.find(name);
        const std::vector<FaceBox> none;
        FaceFileResult& file = evaluation.files[static_cast<size_t>(item)];
        file.file = name;
        file.score = ScoreFaces(marked == truth.end() ? none : marked->second, detection.faces);
        file.faces = std::move(detection.faces);
        file.error = std::move(detection.error);
        file.ms = std::chrono::duration<double, std::milli>(Clock::now() - fileStarted).count();
      },
      [&](int item) { progress.Show(++done, listed[static_cast<size_t>(item)]); });
  evaluation.msTotal = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  std::fputs(FaceEvaluationJson(evaluation).c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
