// Throughput of SendKey on a typical typing stream.
#include <benchmark/benchmark.h>

#include "tests/textentry/router_fixture.h"

namespace orvane {
namespace {

void BM_SendKeyEnglish(benchmark::State& state) {
  test::Device d(BuiltinInputTables());
  const char* keys[] = {"H", "E", "L", "L", "O", "^", "#", "H", "1", "%"};
  size_t i = 0;
  for (auto _ : state) {
    d.router.SendKey(keys[i++ % 10]);
    if (d.screen.text().size() > 4096) d.screen.SetText("");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendKeyEnglish);

void BM_SendKeyPinyinWordCycle(benchmark::State& state) {
  // Compose "zhong", choose the first candidate, leave the next-character list.
  test::Device d(BuiltinInputTables());
  d.router.SendKey("@");
  const char* keys[] = {"Z", "H", "O", "N", "G", "1", "#"};
  size_t i = 0;
  for (auto _ : state) {
    d.router.SendKey(keys[i++ % 7]);
    if (d.screen.text().size() > 4096) d.screen.SetText("");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendKeyPinyinWordCycle);

}  // namespace
}  // namespace orvane
