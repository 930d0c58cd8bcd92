// orvane recognize [--templates TABLE] WAVE: names the command spoken in a
// recording, as the voice pane would, and prints the result as one JSON
// object. Against the built-in templates unless a table is named.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "codepage/gbk.h"
#include "voice/voice_command.h"

namespace orvane::cli {

int RunRecognize(int argc, char** argv) {
  std::string tablePath, wave;
  bool usable = true;
  for (int i = 0; i < argc && usable; ++i) {
    if (std::strcmp(argv[i], "--templates") == 0) {
      if (i + 1 < argc && tablePath.empty()) tablePath = argv[++i];
      else usable = false;
    } else if (wave.empty()) {
      wave = argv[i];
    } else {
      usable = false;
    }
  }
  if (!usable || wave.empty()) {
    std::fputs("usage: orvane recognize [--templates TABLE] WAVE\n", stderr);
    return kUsageError;
  }
  ActiveTemplates templates = BuiltInTemplates();
  if (!tablePath.empty()) {
    // A table asked for by name is used or refused, never silently replaced.
    std::string error;
    if (!LoadTemplateTable(tablePath, templates.table, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    templates.source = TemplateSource::kUser;
    templates.path = tablePath;
  }
  WaveClip clip;
  VoiceCommandResult result;
  VoiceOutcome outcome = RecognizeVoiceCommand(clip, wave, VoicePlayback::kSilent, templates, result);
  if (outcome != VoiceOutcome::kRecognized) {
    std::fprintf(stderr, "%s (%s)\n", VoiceOutcomeMessage(outcome), wave.c_str());
    return 1;
  }
  std::string line = "{\"word\":" + JsonString(gbk::ToUtf8(result.word)) +
                     ",\"word_index\":" + std::to_string(result.wordIndex) +
                     ",\"template\":" + std::to_string(result.templateIndex) +
                     ",\"score\":" + JsonNumber(result.score) +
                     ",\"frames\":" + std::to_string(result.utterance.frameCount) +
                     ",\"status\":" + JsonString(gbk::ToUtf8(result.status));
  if (!tablePath.empty()) line += ",\"templates\":" + JsonString(tablePath);
  std::fputs((line + "}\n").c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
