// The results of the device's two commands as JSON: a face detection as `orvane detect` prints it,
// a recognised recording as `orvane recognize` prints it, and both as `orvane keys` adds them after
// a pane key that opened a file.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "facedetect/face_engine.h"
#include "voice/voice_command.h"

namespace orvane::cli {

// What a detection's worker told: its status texts and, once, its regions and faces.
struct FaceReport {
  std::mutex textsLock;
  std::vector<std::string> texts;  // GBK, as the status line shows them
  std::vector<RegionRect> regions;
  std::vector<FaceEngine::MarkedFace> faces;

  // Listens to the engine's worker; keep the report until the worker is done.
  void Attach(FaceEngine& engine);
};

// {"width","height","regions","faces","marked","status"} in the engine's coordinates (rows from
// the bottom), without a line end.
std::string FaceReportJson(uint32_t width, uint32_t height, const FaceReport& report);

// {"word","word_index","template","score","frames","status"}, without a line end.
std::string VoiceResultJson(const VoiceCommandResult& result);

}  // namespace orvane::cli
