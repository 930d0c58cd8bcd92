/*
 * Collects what a detection's worker reports through two callbacks, then writes that report, or a
 * voice result, as JSON text. Attach has to come before the detection starts, and FaceReportJson
 * after the worker has finished, because it reads the report's lists without taking the lock. GBK
 * texts become UTF-8 before JsonString quotes them.
 */
#include "cli/command_reports.h"

#include "cli/json.h"
#include "codepage/gbk.h"

namespace orvane::cli {
namespace {

// A region is a bare array, so corners 1, 2, 3, 4 give [1,2,3,4], while FaceJson names each
// corner.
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

}  // namespace

void FaceReport::Attach(FaceEngine& engine) {
  engine.SetStatusSink([this](const std::string& text) {
    std::lock_guard hold(textsLock);
    texts.push_back(text);
  });
  engine.SetResultSink([this](const std::vector<RegionRect>& r, const std::vector<FaceEngine::MarkedFace>& f) {
    // A result replaces the one before it, while status texts pile up, so a report used for a
    // second detection would mix both runs' texts.
    regions = r;
    faces = f;
  });
}

std::string FaceReportJson(uint32_t width, uint32_t height, const FaceReport& report) {
  std::string json = "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"regions\":[";
  // The comma goes before each item except the first, so an empty list stays [].
  for (size_t i = 0; i < report.regions.size(); ++i) json += (i ? "," : "") + Rect(report.regions[i]);
  json += "],\"faces\":[";
  for (size_t i = 0; i < report.faces.size(); ++i) json += (i ? "," : "") + FaceJson(report.faces[i]);
  json += "],\"marked\":" + std::to_string(report.faces.size()) + ",\"status\":[";
  for (size_t i = 0; i < report.texts.size(); ++i) json += (i ? "," : "") + JsonString(gbk::ToUtf8(report.texts[i]));
  return json + "]}";
}

std::string VoiceResultJson(const VoiceCommandResult& result) {
  return "{\"word\":" + JsonString(gbk::ToUtf8(result.word)) + ",\"word_index\":" + std::to_string(result.wordIndex) +
         ",\"template\":" + std::to_string(result.templateIndex) + ",\"score\":" + JsonNumber(result.score) +
         ",\"frames\":" + std::to_string(result.utterance.frameCount) +
         ",\"status\":" + JsonString(gbk::ToUtf8(result.status)) + "}";
}

}  // namespace orvane::cli
