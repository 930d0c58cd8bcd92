// One recognition: 400 alignments of an utterance against the stored templates.
#include <benchmark/benchmark.h>

#include "voice/matcher.h"

namespace {

void BM_RecognizeCommand(benchmark::State& state) {
  // A stored template as the utterance: typical lengths, the full search.
  const orvane::CommandTemplate& t = orvane::CommandTemplates()[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(orvane::RecognizeCommand(orvane::FramesOf(t)));
}
BENCHMARK(BM_RecognizeCommand)->Arg(0)->Arg(97)->Unit(benchmark::kMillisecond);

void BM_AlignCostFull(benchmark::State& state) {
  orvane::FeatureSequence a;
  a.frame_count = 100;
  a.values.assign(800, 0);
  for (size_t i = 0; i < a.values.size(); ++i) a.values[i] = static_cast<uint8_t>(i * 37);
  orvane::AlignmentRows rows;
  for (auto _ : state)
    benchmark::DoNotOptimize(orvane::AlignCost(orvane::FramesOf(a), orvane::FramesOf(a), rows));
}
BENCHMARK(BM_AlignCostFull)->Unit(benchmark::kMicrosecond);

}  // namespace
