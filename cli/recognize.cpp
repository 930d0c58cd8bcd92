// orvane recognize WAVE: names the command spoken in a recording, as the voice
// pane would, and prints the result as one JSON object.
#include <charconv>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/json.h"
#include "codepage/gbk.h"
#include "voice/voice_command.h"

namespace orvane::cli {

namespace {

std::string Number(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

}  // namespace

int RunRecognize(int argc, char** argv) {
  if (argc != 1) {
    std::fputs("usage: orvane recognize WAVE\n", stderr);
    return 2;
  }
  WaveClip clip;
  VoiceCommandResult result;
  VoiceOutcome outcome = RecognizeVoiceCommand(clip, argv[0], VoicePlayback::kSilent, result);
  if (outcome != VoiceOutcome::kRecognized) {
    std::fprintf(stderr, "%s\n", VoiceOutcomeMessage(outcome));
    return 1;
  }
  std::string line = "{\"word\":" + JsonString(gbk::ToUtf8(result.word)) +
                     ",\"word_index\":" + std::to_string(result.wordIndex) +
                     ",\"template\":" + std::to_string(result.templateIndex) +
                     ",\"score\":" + Number(result.score) +
                     ",\"frames\":" + std::to_string(result.utterance.frameCount) +
                     ",\"status\":" + JsonString(gbk::ToUtf8(result.status)) + "}\n";
  std::fputs(line.c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
