// The whole recognition step, as the voice pane and `orvane recognize` run it, on any file.
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"
#include "voice/command_words.h"
#include "voice/voice_command.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Must outlive the recognition call: the path names this object's descriptor, which its
  // destructor closes.
  fuzz::InputFile file(data, size);
  WaveClip clip;
  VoiceCommandResult result;
  // Clip and result start fresh for each input, so no earlier run can satisfy the checks below.
  const VoiceOutcome outcome = RecognizeVoiceCommand(clip, file.path(), VoicePlayback::kSilent, result);
  if (outcome == VoiceOutcome::kRecognized) {
    fuzz::Require(!result.word.empty() && !result.status.empty(), "a recognised word is named");
    fuzz::Require(result.utterance.frameCount > 0, "a recognised utterance has frames");
    fuzz::Require(result.wordIndex >= 0 && result.wordIndex < kCommandWordCount, "the word is a command word");
  } else {
    // A refusal is an ordinary outcome for arbitrary bytes; only an empty message aborts the run.
    fuzz::Require(VoiceOutcomeMessage(outcome)[0] != '\0', "every refusal has a message");
  }
  return 0;
}
