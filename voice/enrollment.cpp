#include "voice/enrollment.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <tuple>

#include "voice/alignment.h"
#include "voice/command_words.h"
#include "voice/recording_form.h"
#include "voice/voice_command.h"
#include "voice/wave_clip.h"
#include "voice/wave_writer.h"

namespace orvane {

namespace {

constexpr const char* kTakeExtension = ".wav";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Why a recording cannot be a template, or "" when it can.
std::string RefusalOf(VoiceOutcome outcome, const WaveClip& clip, const FeatureSequence& features) {
  switch (outcome) {
    case VoiceOutcome::kRecognized:
    case VoiceOutcome::kNoSpeech: break;
    case VoiceOutcome::kLoadFailed: return "not a readable PCM wave file";
    case VoiceOutcome::kTooLong: return "longer than " + std::to_string(kMaxRecordingSeconds) + " seconds";
    case VoiceOutcome::kNotSixteenBit:
      return "not 16-bit (" + std::to_string(clip.Format().bitsPerSample) + "-bit samples)";
  }
  // Analysed all the same, but not as it sounds: its template would mislead every recognition.
  const std::string form = RecordingFormProblem(clip.Format());
  if (!form.empty()) return form + " (convert it to one channel at 16000 Hz)";
  if (outcome == VoiceOutcome::kNoSpeech) return "no speech found";
  if (features.frameCount > static_cast<uint32_t>(kTemplateFrameCap))
    return "speech too long for a template: " + std::to_string(features.frameCount) + " frames, at most " +
           std::to_string(kTemplateFrameCap) + " (speak faster)";
  return "";
}

// Why the recording at `path` cannot be a take, or "" when it can (then `features` holds it).
std::string TakeRefusal(WaveClip& clip, const std::string& path, FeatureSequence& features) {
  const VoiceOutcome outcome = AnalyseRecording(clip, path, VoicePlayback::kSilent, features);
  return RefusalOf(outcome, clip, features);
}

// Every take of every word, numbered in word order, then the built-in
// templates of the words without takes (rivals the table will hold beside the
// takes, never candidates), with the scores of every take against each.
struct TakePool {
  std::vector<FrameRun> frames;
  std::vector<int> wordOf;
  std::vector<std::vector<int>> byWord;         // pool numbers of each word's takes
  std::vector<std::vector<int>> builtInByWord;  // of the built-in templates kept for a word
  std::vector<std::vector<double>> score;

  explicit TakePool(const std::vector<EnrolledWord>& words) : byWord(words.size()), builtInByWord(words.size()) {
    for (const EnrolledWord& w : words)
      for (const EnrolmentTake& t : w.takes) {
        byWord[w.wordIndex].push_back(static_cast<int>(frames.size()));
        frames.push_back(FramesOf(t.features));
        wordOf.push_back(w.wordIndex);
      }
    const size_t takeCount = frames.size();
    const CommandTemplate* builtIn = CommandTemplates();
    for (const EnrolledWord& w : words) {
      if (!w.takes.empty()) continue;
      for (int slot = 0; slot < kTemplatesPerWord; ++slot) {
        builtInByWord[w.wordIndex].push_back(static_cast<int>(frames.size()));
        frames.push_back(FramesOf(builtIn[w.wordIndex * kTemplatesPerWord + slot]));
        wordOf.push_back(w.wordIndex);
      }
    }
    const size_t n = frames.size();
    score.assign(n, std::vector<double>(n, kNoPath));
    AlignmentRows rows;
    // Between takes the score is taken as symmetric; a built-in template is
    // only ever matched by a take, as recognition matches it.
    for (size_t a = 0; a < takeCount; ++a)
      for (size_t b = a + 1; b < n; ++b) score[a][b] = score[b][a] = MatchScore(frames[a], frames[b], rows);
  }
};

// The kTemplatesPerWord takes (pool numbers, in the order given) stored for a
// word whose usable takes are `candidates`. With more than that, those that
// best recognise the word's other candidates: a candidate recognises a take
// when it lies nearer than every take of another word; equal counts go to the
// nearer on the whole, then to the earlier file. Fewer are repeated in turn.
std::vector<int> ChooseTemplates(const TakePool& pool, const std::vector<int>& candidates) {
  std::vector<int> chosen;
  if (candidates.empty()) return chosen;
  if (candidates.size() <= static_cast<size_t>(kTemplatesPerWord)) {
    for (int i = 0; i < kTemplatesPerWord; ++i) chosen.push_back(candidates[i % candidates.size()]);
    return chosen;
  }
  const int word = pool.wordOf[candidates.front()];
  std::vector<double> nearestRival(candidates.size(), kNoPath);
  for (size_t u = 0; u < candidates.size(); ++u)
    for (size_t v = 0; v < pool.frames.size(); ++v)
      if (pool.wordOf[v] != word) nearestRival[u] = std::min(nearestRival[u], pool.score[candidates[u]][v]);
  using Rank = std::tuple<int, double, size_t>;  // -(takes recognised), summed score, position
  std::vector<Rank> ranks;
  for (size_t c = 0; c < candidates.size(); ++c) {
    int recognised = 0;
    double sum = 0.0;
    for (size_t u = 0; u < candidates.size(); ++u) {
      if (u == c) continue;
      const double s = pool.score[candidates[u]][candidates[c]];
      if (s < nearestRival[u]) ++recognised;
      sum += std::min(s, kNoPath);
    }
    ranks.emplace_back(-recognised, sum, c);
  }
  std::sort(ranks.begin(), ranks.end());
  std::vector<size_t> kept;
  for (int i = 0; i < kTemplatesPerWord; ++i) kept.push_back(std::get<2>(ranks[i]));
  std::sort(kept.begin(), kept.end());
  for (size_t c : kept) chosen.push_back(candidates[c]);
  return chosen;
}

// The word the matcher gives `take` against a table of pool numbers (in
// table order): the first of the cheapest, as RecognizeCommand decides.
int RecognisedWord(const TakePool& pool, int take, const std::vector<std::vector<int>>& tableByWord) {
  double best = kNoPath;
  int word = 0;
  for (size_t w = 0; w < tableByWord.size(); ++w)
    for (int t : tableByWord[w])
      if (pool.score[take][t] < best) {
        best = pool.score[take][t];
        word = static_cast<int>(w);
      }
  return word;
}

CommandTemplate TemplateOf(int wordIndex, const EnrolmentTake& take) {
  CommandTemplate t{};
  t.wordIndex = wordIndex;
  t.frameCount = static_cast<int32_t>(take.frameCount);
  std::memcpy(t.values, take.features.values.data(), std::min(take.features.values.size(), sizeof t.values));
  return t;
}

void Choose(Enrolment& enrolment, MissingWords missing) {
  const TakePool pool(enrolment.words);
  std::vector<std::vector<int>> table(enrolment.words.size());
  for (size_t w = 0; w < table.size(); ++w)
    table[w] = pool.byWord[w].empty() ? pool.builtInByWord[w] : ChooseTemplates(pool, pool.byWord[w]);
  for (EnrolledWord& word : enrolment.words) {
    const std::vector<int>& own = pool.byWord[word.wordIndex];
    if (own.empty()) continue;
    for (int t : table[word.wordIndex]) word.used.push_back(t - own.front());
    if (own.size() < 2) continue;
    std::vector<std::vector<int>> trial = table;
    for (int left : own) {
      std::vector<int> others;
      for (int t : own)
        if (t != left) others.push_back(t);
      trial[word.wordIndex] = ChooseTemplates(pool, others);
      ++word.leaveOneOutTried;
      if (RecognisedWord(pool, left, trial) == word.wordIndex) ++word.leaveOneOutRecognised;
    }
  }
  const size_t withoutTakes = enrolment.WordsWithoutTakes().size();
  // A table with none of the user's takes would only copy the built-in one.
  if (withoutTakes == enrolment.words.size()) return;
  if (withoutTakes > 0 && missing == MissingWords::kRefuse) return;
  const CommandTemplate* builtIn = CommandTemplates();
  for (const EnrolledWord& word : enrolment.words) {
    if (word.takes.empty()) {
      for (int slot = 0; slot < kTemplatesPerWord; ++slot)
        enrolment.table.push_back(builtIn[word.wordIndex * kTemplatesPerWord + slot]);
    }
    for (int u : word.used) enrolment.table.push_back(TemplateOf(word.wordIndex, word.takes[u]));
  }
}

}  // namespace

std::vector<int> Enrolment::WordsWithoutTakes() const {
  std::vector<int> missing;
  for (const EnrolledWord& w : words)
    if (w.takes.empty()) missing.push_back(w.wordIndex);
  return missing;
}

std::string TakeFileName(int wordIndex, const std::string& label) {
  return std::string(CommandWordPinyin(wordIndex)) + "_" + label + kTakeExtension;
}

int WordOfTakeFile(const std::string& fileName) {
  const std::string lower = Lower(fileName);
  const size_t extension = std::strlen(kTakeExtension);
  if (lower.size() <= extension || lower.compare(lower.size() - extension, extension, kTakeExtension) != 0)
    return -1;
  const std::string stem = lower.substr(0, lower.size() - extension);
  return CommandWordOfPinyin(stem.substr(0, stem.find('_')));
}

bool ListWaveFiles(const std::string& folder, std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::error_code ec;
  std::filesystem::directory_iterator entries(folder, ec);
  if (ec) {
    error = folder + ": cannot be listed (" + ec.message() + ")";
    return false;
  }
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string lower = Lower(name);
    const size_t extension = std::strlen(kTakeExtension);
    if (!entry.is_regular_file(ec) || lower.size() < extension ||
        lower.compare(lower.size() - extension, extension, kTakeExtension) != 0)
      continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

TakeCopy CopyTake(const std::string& source, const std::string& takePath, std::string& why) {
  WaveClip clip;
  FeatureSequence features;
  why = TakeRefusal(clip, source, features);
  if (!why.empty()) return TakeCopy::kRefused;
  // The analysis rescaled the samples: the take keeps them as recorded.
  if (!clip.Load(source)) {
    why = RefusalOf(VoiceOutcome::kLoadFailed, clip, features);
    return TakeCopy::kRefused;
  }
  std::vector<int16_t> samples(clip.SampleCount());
  for (uint32_t i = 0; i < samples.size(); ++i) samples[i] = clip.Sample(i);
  return WriteMonoWave16(takePath, clip.Format().samplesPerSec, samples, why) ? TakeCopy::kKept
                                                                              : TakeCopy::kNotWritten;
}

bool EnrolFolder(const std::string& folder, Enrolment& enrolment, std::string& error, MissingWords missing) {
  enrolment = Enrolment{};
  std::vector<std::string> names;
  if (!ListWaveFiles(folder, names, error)) return false;

  for (int w = 0; w < kCommandWordCount; ++w) enrolment.words.push_back(EnrolledWord{w, {}, {}, 0, 0});
  WaveClip clip;
  for (const std::string& name : names) {
    const int word = WordOfTakeFile(name);
    if (word < 0) {
      enrolment.refused.push_back({name, "name matches no word (<pinyin>_<anything>.wav)"});
      continue;
    }
    EnrolmentTake take;
    take.file = name;
    const std::string refusal = TakeRefusal(clip, folder + "/" + name, take.features);
    if (!refusal.empty()) {
      enrolment.refused.push_back({name, refusal});
      continue;
    }
    take.frameCount = take.features.frameCount;
    enrolment.words[word].takes.push_back(std::move(take));
  }
  Choose(enrolment, missing);
  return true;
}

}  // namespace orvane
