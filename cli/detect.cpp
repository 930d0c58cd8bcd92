// orvane detect [--out DIR] IMAGE: one face detection through the device's engine, waited for;
// prints {"width","height","regions","faces","marked","status"} in the engine's coordinates
// (rows from the bottom). With --out, writes result.bmp, skin.bmp and candidates.bmp to DIR.
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/json.h"
#include "facedetect/face_engine.h"
#include "imaging/dib_image.h"
#include "codepage/gbk.h"

namespace orvane::cli {
namespace {

// Qt's own notices (for example about the runtime directory of the offscreen platform) would mix
// with the tool's messages on stderr; only fatal ones are let through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// The face labels need fonts, which need a GUI application; no window is ever shown.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return nullptr;
  qInstallMessageHandler(QuietQtMessages);
  static int argc = 3;
  static char name[] = "orvane";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

std::string Rect(const RegionRect& r) {
  return "[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "," + std::to_string(r.x1) + "," +
         std::to_string(r.y1) + "]";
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

}  // namespace

int RunDetect(int argc, char** argv) {
  const char* outDir = nullptr;
  const char* file = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      outDir = argv[++i];
    } else if (file == nullptr) {
      file = argv[i];
    } else {
      file = nullptr;
      break;
    }
  }
  if (file == nullptr) {
    std::fputs("usage: orvane detect [--out DIR] IMAGE\n", stderr);
    return 2;
  }
  const auto app = EnsureGuiApplication();

  // The messages are the face pane's own.
  DibImage image;
  if (image.Load(file) < 0) {
    std::fputs("Failed to load the file!\n", stderr);
    return 1;
  }
  if (image.BitsPerPixel() != 24) {
    std::fputs("Use TureColor(24Bit) image only\n", stderr);
    return 1;
  }

  FaceEngine engine;
  std::mutex textsLock;
  std::vector<std::string> texts;
  std::vector<RegionRect> regions;
  std::vector<FaceEngine::MarkedFace> faces;
  engine.SetStatusSink([&](const std::string& text) {
    std::lock_guard<std::mutex> hold(textsLock);
    texts.push_back(text);
  });
  engine.SetResultSink([&](const std::vector<RegionRect>& r, const std::vector<FaceEngine::MarkedFace>& f) {
    regions = r;
    faces = f;
  });
  const uint32_t width = static_cast<uint32_t>(image.Width());
  const uint32_t height = static_cast<uint32_t>(image.Height());
  if (!engine.StartDetection(image)) {
    std::fputs("orvane detect: the detection could not be started\n", stderr);
    return 1;
  }
  engine.WaitForWorker();

  std::string json = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"regions\":[";
  for (size_t i = 0; i < regions.size(); ++i) json += (i ? "," : "") + Rect(regions[i]);
  json += "],\"faces\":[";
  for (size_t i = 0; i < faces.size(); ++i) {
    const RegionRect& r = faces[i].rect;
    json += std::string(i ? "," : "") + "{\"x0\":" + std::to_string(r.x0) + ",\"y0\":" + std::to_string(r.y0) +
            ",\"x1\":" + std::to_string(r.x1) + ",\"y1\":" + std::to_string(r.y1) +
            ",\"tilt\":" + std::to_string(faces[i].tilt) + ",\"label\":" + JsonString(gbk::ToUtf8(faces[i].label)) + "}";
  }
  json += "],\"marked\":" + std::to_string(faces.size()) + ",\"status\":[";
  for (size_t i = 0; i < texts.size(); ++i) json += (i ? "," : "") + JsonString(gbk::ToUtf8(texts[i]));
  json += "]}\n";
  std::fputs(json.c_str(), stdout);

  if (outDir != nullptr) {
    const std::string dir = outDir;
    engine.Lock();
    const bool saved = SaveBitmap(engine.SourceBitmap(), dir + "/result.bmp") &&
                       SaveBitmap(engine.SkinBitmap(), dir + "/skin.bmp") &&
                       SaveBitmap(engine.CandidateBitmap(), dir + "/candidates.bmp");
    engine.Unlock();
    if (!saved) {
      std::fprintf(stderr, "orvane detect: could not write the images to %s\n", outDir);
      return 1;
    }
  }
  return 0;
}

}  // namespace orvane::cli
