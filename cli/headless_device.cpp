#include "cli/headless_device.h"

#include <utility>

#include "cli/command_reports.h"
#include "cli/device_data.h"
#include "cli/json.h"
#include "cli/offscreen_application.h"
#include "facedetect/face_command.h"
#include "voice/voice_command.h"

namespace orvane::cli {
namespace {

std::string Refused(const char* member, const char* message) {
  return std::string("\"") + member + "\": {\"refused\": " + JsonString(message) + "}";
}

}  // namespace

bool HeadlessDevice::OpenPane(Pane which, const std::optional<std::string>& file) {
  if (!file) return false;
  return which == Pane::kFace ? DetectFaces(*file) : RecognizeRecording(*file);
}

bool HeadlessDevice::DetectFaces(const std::string& file) {
  // The engine labels faces with Qt's fonts; Qt's own notices would mix with the tool's messages.
  KeepQtNoticesQuiet();
  // The model the device answers with: the data folder's where it has one.
  FaceEngine engine(CommandFaceModel("keys"));
  engine.SetWorkerPriority(FaceEngine::WorkerPriority::kNormal);  // nothing here waits on a window
  FaceReport report;
  report.Attach(engine);
  ImageLoadReport loaded;
  const FaceOutcome outcome = StartFaceCommand(engine, file, loaded);
  if (outcome != FaceOutcome::kStarted) {
    m_result = Refused("face", FaceOutcomeMessage(outcome));
    return false;
  }
  engine.WaitForWorker();
  // The pane shows each of the worker's texts in the status line as it comes; the last one stays.
  if (!report.texts.empty()) m_status.SetText(report.texts.back());
  std::string json = FaceReportJson(engine.width(), engine.height(), report);
  // What the window would show beside the device.
  if (loaded.cutShort) json = WithJsonMember(std::move(json), "note", JsonString(CutShortNote(file)));
  m_result = "\"face\": " + json;
  return true;
}

bool HeadlessDevice::RecognizeRecording(const std::string& file) {
  // The table the voice pane would answer with: the user's own when there is a sound one.
  const ActiveTemplates templates = ChooseTemplates(ProcessUserDataEnvironment());
  WaveClip clip;
  VoiceCommandResult result;
  const VoiceOutcome outcome = RecognizeVoiceCommand(clip, file, VoicePlayback::kSilent, templates, result);
  if (outcome != VoiceOutcome::kRecognized) {
    m_result = Refused("voice", VoiceOutcomeMessage(outcome));
    return false;
  }
  m_status.SetText(result.status);
  m_result = "\"voice\": " + VoiceResultJson(result);
  return true;
}

std::string HeadlessDevice::TakeResult() { return std::exchange(m_result, std::string()); }

}  // namespace orvane::cli
