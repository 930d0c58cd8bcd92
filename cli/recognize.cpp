// orvane recognize [--templates TABLE | --builtin] WAVE: names the command spoken in a recording, as
// the voice pane would, and prints the result as one JSON object. Against the table the device
// would answer with (the user's own when it is sound), a named table, or the built-in one. A
// recording the device does not analyse as it sounds (stereo, another rate) is answered with a
// warning on stderr.
#include <cstdio>
#include <string>

#include "cli/command_reports.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/voice_table_option.h"
#include "cli/translated.h"
#include "voice/recording_form.h"
#include "voice/voice_command.h"

namespace orvane::cli {

int RunRecognize(int argc, char** argv) {
  TableOption option;
  std::string wave;
  bool usable = true;
  for (int i = 0; i < argc && usable; ++i) {
    const OptionTaken taken = TakeTableOption(argc, argv, i, option);
    if (taken == OptionTaken::kMisused) usable = false;
    else if (taken == OptionTaken::kTaken) continue;
    else if (wave.empty()) wave = argv[i];
    else usable = false;
  }
  if (!usable || wave.empty()) {
    return TellUsage({kRecognizeSynopsis});
  }
  ActiveTemplates templates;
  std::string error;
  if (!ChooseTable(option, templates, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!templates.refusal.empty()) Tell(stderr, QStringLiteral("orvane recognize: %1"), {RefusalNotice(templates)});
  WaveClip clip;
  VoiceCommandResult result;
  VoiceOutcome outcome = RecognizeVoiceCommand(clip, wave, VoicePlayback::kSilent, templates, result);
  if (outcome != VoiceOutcome::kRecognized) {
    std::fprintf(stderr, "%s (%s)\n", VoiceOutcomeMessage(outcome), wave.c_str());
    return 1;
  }
  // The device answers all the same; the warning is ours.
  const std::string form = RecordingFormProblem(clip.Format());
  if (!form.empty())
    Tell(stderr, Tr("orvane", "orvane recognize: %1: %2: the word named may be wrong"), {wave, form});
  const std::string line = WithJsonMember(VoiceResultJson(result), "templates", JsonString(TableLabel(templates)));
  std::fputs((line + "\n").c_str(), stdout);
  return 0;
}

}  // namespace orvane::cli
