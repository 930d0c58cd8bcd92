// What reading the data folder costs a start: the input tables with no data folder (one stat),
// and with every input table file present (the built-in files exported), read and checked whole.
#include <benchmark/benchmark.h>

#include <fstream>

#include "tests/support/scratch_folder.h"
#include "textentry/active_input_tables.h"

namespace orvane {
namespace {

void BM_LoadInputTablesWithoutDataFolder(benchmark::State& state) {
  testing::ScratchFolder scratch;
  const DataFolder folder = FindDataFolder(scratch.Path("absent"), {});
  for (auto _ : state) benchmark::DoNotOptimize(LoadInputTables(FindDataFolder(folder.path, {})));
}
BENCHMARK(BM_LoadInputTablesWithoutDataFolder);

void BM_LoadInputTablesFromExportedFiles(benchmark::State& state) {
  testing::ScratchFolder scratch;
  for (const DataFileKind& kind : InputTableFileKinds()) scratch.Write(kind.name, kind.builtin());
  for (auto _ : state) benchmark::DoNotOptimize(LoadInputTables(FindDataFolder(scratch.path(), {})));
}
BENCHMARK(BM_LoadInputTablesFromExportedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
