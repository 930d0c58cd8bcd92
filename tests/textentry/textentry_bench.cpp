// Cost per call of the pinyin look-ups on the shipped tables: the syllable
// search and merge behind a typed letter, and the next-character look-up.
#include <benchmark/benchmark.h>

#include "tests/textentry/router_fixture.h"
#include "textentry/syllable_index.h"
#include "textentry/word_lookup.h"

namespace orvane {
namespace {

void BM_SyllableSearch(benchmark::State& state) {
  SyllableIndex index(BuiltinInputTables().syllables);
  const char* compositions[] = {"zh", "b", "zho", "zhuang", "ji", "lve"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(index.Search(compositions[i++ % 6]));
}
BENCHMARK(BM_SyllableSearch);

// MatchComposition as the router runs it: one letter typed, its list opened and
// the status line rebuilt. The widest merge (zh, 20 rows) and an exact syllable.
void BM_MatchCompositionMerged(benchmark::State& state) {
  test::Device d(BuiltinInputTables());
  d.Keys({"@", "Z", "H"});
  for (auto _ : state) benchmark::DoNotOptimize(d.router.MatchComposition());
}
BENCHMARK(BM_MatchCompositionMerged);

void BM_MatchCompositionWholeSyllable(benchmark::State& state) {
  test::Device d(BuiltinInputTables());
  d.Keys({"@", "Z", "H", "U", "A", "N", "G"});
  for (auto _ : state) benchmark::DoNotOptimize(d.router.MatchComposition());
}
BENCHMARK(BM_MatchCompositionWholeSyllable);

void BM_TypeLetterAndBackspace(benchmark::State& state) {
  test::Device d(BuiltinInputTables());
  d.Keys({"@", "Z", "H"});
  for (auto _ : state) {
    d.router.SendKey("O");  // zho: merge of two rows
    d.router.SendKey("%");  // back to zh: merge of twenty
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TypeLetterAndBackspace);

// LookupAssociates over the text before the caret: six searches at most.
void BM_LookupAssociates(benchmark::State& state, const char* before) {
  test::Device d(BuiltinInputTables());
  d.Keys({"@"});
  d.screen.ReplaceSelection(gbk::FromUtf8(before));
  for (auto _ : state) d.router.LookupAssociates();
}
BENCHMARK_CAPTURE(BM_LookupAssociates, Zhong, "中");
BENCHMARK_CAPTURE(BM_LookupAssociates, Zhongguoren, "中国人");
BENCHMARK_CAPTURE(BM_LookupAssociates, Nothing, "我们");

void BM_LookupNext(benchmark::State& state) {
  const WordTable& t = BuiltinInputTables().words2;
  char16_t dst[50];
  for (auto _ : state) benchmark::DoNotOptimize(LookupNext(1, u"中", t, dst, 50));
}
BENCHMARK(BM_LookupNext);

}  // namespace
}  // namespace orvane
