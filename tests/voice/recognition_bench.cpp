// One recognition: the alignments of an utterance against the 200 stored
// templates, by the pruned search and by the exhaustive reference. After the
// runs the time of each exhaustive case is divided by its pruned one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "tests/voice/exhaustive_recognizer.h"
#include "tests/voice/synthetic_utterances.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/matcher.h"
#include "voice/voice_command.h"
#include "voice/wave_clip.h"

namespace {

using namespace orvane;

constexpr int64_t kVariantArg = 1000;
constexpr int64_t kRecordingArg = 2000;

// Two tones gliding apart at `rate`: like a real word, far from every
// template, which prunes least.
std::vector<int16_t> GlidingTones(uint32_t rate) {
  std::vector<int16_t> s(rate / 4, 0);
  const uint32_t n = rate * 6 / 10;
  for (uint32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double a = 9000 * std::sin(2 * std::numbers::pi * (300 + 400 * t) * t) +
                     5000 * std::sin(2 * std::numbers::pi * (1800 - 900 * t) * t);
    s.push_back(static_cast<int16_t>(a * std::sin(std::numbers::pi * i / n)));
  }
  s.insert(s.end(), rate / 4, 0);
  return s;
}

// The same written and analysed as a recording is.
FeatureSequence GlidingRecording(uint32_t rate) {
  testing::ScratchDir dir;
  WaveClip clip;
  if (!clip.Load(dir.Write("word.wav", testing::Wave16(rate, GlidingTones(rate))))) return {};
  return ExtractFeatures(clip);
}

// Arg 0 .. 199: that template itself; 1000 + t: a variant of template t;
// 2000 + r: a recording at r hundred hertz.
FeatureSequence Utterance(int64_t arg) {
  const CommandTemplate* t = CommandTemplates();
  if (arg < kCommandTemplateCount) return testing::SequenceOf(t[arg]);
  if (arg < kRecordingArg) return testing::Variant(t[arg - kVariantArg], static_cast<uint32_t>(arg));
  return GlidingRecording(static_cast<uint32_t>(arg - kRecordingArg) * 100);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int64_t arg : {0, 97, 1003, 1077, 1150, 1199, 2080, 2160}) b->Arg(arg);
  b->Unit(benchmark::kMicrosecond);
}

void BM_RecognizeExhaustive(benchmark::State& state) {
  const FeatureSequence u = Utterance(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(testing::RecognizeCommandExhaustive(FramesOf(u)));
}
BENCHMARK(BM_RecognizeExhaustive)->Apply(Cases);

void BM_RecognizePruned(benchmark::State& state) {
  const FeatureSequence u = Utterance(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RecognizeCommand(FramesOf(u)));
}
BENCHMARK(BM_RecognizePruned)->Apply(Cases);

// The whole voice command on a file: load, analysis and the pruned search.
void BM_VoiceCommand(benchmark::State& state) {
  const uint32_t rate = static_cast<uint32_t>(state.range(0));
  testing::ScratchDir dir;
  const std::string path = dir.Write("word.wav", testing::Wave16(rate, GlidingTones(rate)));
  WaveClip clip;
  VoiceCommandResult result;
  for (auto _ : state)
    benchmark::DoNotOptimize(RecognizeVoiceCommand(clip, path, VoicePlayback::kSilent, result));
}
BENCHMARK(BM_VoiceCommand)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_AlignCostFull(benchmark::State& state) {
  FeatureSequence a;
  a.frameCount = kAlignedFrameCap;
  a.values.assign(kAlignedFrameCap * kBandsPerFrame, 0);
  for (size_t i = 0; i < a.values.size(); ++i) a.values[i] = static_cast<uint8_t>(i * 37);
  AlignmentRows rows;
  for (auto _ : state) benchmark::DoNotOptimize(AlignCost(FramesOf(a), FramesOf(a), rows));
}
BENCHMARK(BM_AlignCostFull)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and keeps their times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  void PrintRatios() const {
    const std::string plain = "BM_RecognizeExhaustive", pruned = "BM_RecognizePruned";
    for (const auto& [name, time] : m_times) {
      if (name.rfind(plain, 0) != 0) continue;
      const auto other = m_times.find(pruned + name.substr(plain.size()));
      if (other != m_times.end() && other->second > 0)
        std::printf("exhaustive / pruned %-8s %8.1f us / %7.1f us = %5.1f\n", name.substr(plain.size()).c_str(),
                    time, other->second, time / other->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
