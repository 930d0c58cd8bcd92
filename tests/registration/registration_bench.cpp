// The host registers the library at every start: what that costs once the keys are there, and
// what a host pays to find the library of a class.
#include <benchmark/benchmark.h>

#include "registration/identity.h"
#include "registration/self_registration.h"
#include "registration/server_lookup.h"
#include "tests/registration/temp_data_home.h"

namespace orvane::registration {
namespace {

void BM_RegisterServerAgain(benchmark::State& state) {
  testing::TempDataHome home;
  RegistryStore store(home.StorePath());
  if (RegisterServer(store, "/opt/orvane/lib/libVarnock.so") != S_OK) state.SkipWithError("registration failed");
  for (auto _ : state) benchmark::DoNotOptimize(RegisterServer(store, "/opt/orvane/lib/libVarnock.so"));
}
BENCHMARK(BM_RegisterServerAgain)->Unit(benchmark::kMicrosecond);

void BM_FindInprocServer(benchmark::State& state) {
  testing::TempDataHome home;
  RegistryStore store(home.StorePath());
  if (RegisterServer(store, "/opt/orvane/lib/libVarnock.so") != S_OK) state.SkipWithError("registration failed");
  for (auto _ : state) benchmark::DoNotOptimize(FindInprocServer(store, CLSID_OrvaneCtrl));
}
BENCHMARK(BM_FindInprocServer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane::registration
